package net.polyrun.app;

import android.content.res.AssetManager;

import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;

/**
 * Answers the page's requests from the files packaged under assets/site/. Only plain
 * paths of known file types are looked up: anything encoded, relative, absolute or
 * outside the packaged site is answered "not found" without touching the assets.
 */
final class AssetLoader {
    static final String SITE_FOLDER = "site/";
    private static final int LONGEST_PATH = 200;

    /** One answer: a status with its reason, and the body with its type. */
    static final class Answer {
        final int status;
        final String reason;
        final String mimeType;
        final String encoding;
        final InputStream body;

        Answer(int status, String reason, String mimeType, String encoding, InputStream body) {
            this.status = status;
            this.reason = reason;
            this.mimeType = mimeType;
            this.encoding = encoding;
            this.body = body;
        }
    }

    private final AssetManager assets;

    AssetLoader(AssetManager assets) {
        this.assets = assets;
    }

    /** The answer for a path as the URL carries it (still percent-encoded). */
    Answer load(String encodedPath) {
        String file = sitePath(encodedPath);
        String type = file == null ? null : mimeType(file);
        if (type == null) return notFound();
        try {
            InputStream in = assets.open(SITE_FOLDER + file);
            return new Answer(200, "OK", type, type.startsWith("text/") ? "utf-8" : null, in);
        } catch (IOException missing) {
            return notFound();
        }
    }

    static Answer notFound() {
        return new Answer(404, "Not Found", "text/plain", "utf-8", new ByteArrayInputStream(new byte[0]));
    }

    static Answer refused(int status, String reason) {
        return new Answer(status, reason, "text/plain", "utf-8", new ByteArrayInputStream(new byte[0]));
    }

    /**
     * The file inside the site that a URL path names, or null. The packaged file names
     * need no escaping, so a path is taken only as letters, digits, '.', '-', '_' and '/',
     * with no empty, "." or ".." segment: no escape, no way up and no absolute path.
     */
    static String sitePath(String encodedPath) {
        if (encodedPath == null || encodedPath.length() < 2 || encodedPath.length() > LONGEST_PATH) return null;
        if (encodedPath.charAt(0) != '/') return null;
        String path = encodedPath.substring(1);
        for (int i = 0; i < path.length(); ++i) {
            char c = path.charAt(i);
            boolean plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                    || c == '.' || c == '-' || c == '_' || c == '/';
            if (!plain) return null;
        }
        for (String segment : path.split("/", -1)) {
            if (segment.isEmpty() || segment.equals(".") || segment.equals("..")) return null;
        }
        return path;
    }

    /** The type of a file the site holds, by its extension; null for any other kind. */
    static String mimeType(String file) {
        int dot = file.lastIndexOf('.');
        if (dot < 0 || file.indexOf('/', dot) >= 0) return null;
        switch (file.substring(dot + 1)) {
            case "html": return "text/html";
            case "js": return "text/javascript";
            case "css": return "text/css";
            case "wasm": return "application/wasm";
            case "data": return "application/octet-stream";
            case "json": return "application/json";
            case "webmanifest": return "application/manifest+json";
            case "png": return "image/png";
            case "svg": return "image/svg+xml";
            case "ico": return "image/x-icon";
            case "ogg": return "audio/ogg";
            case "wav": return "audio/wav";
            case "txt": return "text/plain";
            default: return null;
        }
    }
}
