package net.polyrun.app;

import android.content.ContextWrapper;
import android.content.res.AssetManager;
import android.net.Uri;
import android.webkit.WebResourceRequest;
import android.webkit.WebResourceResponse;
import android.webkit.WebView;

import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpServer;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetSocketAddress;
import java.nio.file.Paths;

/**
 * The app's own request handler (from the dex) behind a loopback port, for the page test:
 * chromium's requests come here with their original URL in X-Url and are answered exactly
 * as the WebView would be. Prints the port, then serves until its input closes.
 *   java -cp FAKE:APP_JAR:TEST net.polyrun.app.AssetServer ASSETS_DIR
 */
public final class AssetServer {
    public static void main(String[] args) throws Exception {
        ContextWrapper.assets = new AssetManager(Paths.get(args[0]));
        PolyrunActivity app = new PolyrunActivity();
        app.onCreate(null);
        final WebView web = WebView.last;
        HttpServer server = HttpServer.create(new InetSocketAddress("127.0.0.1", 0), 0);
        server.createContext("/", (HttpExchange x) -> {
            final String url = x.getRequestHeaders().getFirst("X-Url");
            final String method = x.getRequestMethod();
            WebResourceResponse a = web.client.shouldInterceptRequest(web, new WebResourceRequest() {
                public Uri getUrl() { return Uri.parse(url); }
                public boolean isForMainFrame() { return false; }
                public String getMethod() { return method; }
            });
            byte[] body = read(a.data);
            String type = a.mimeType + (a.encoding != null ? "; charset=" + a.encoding : "");
            x.getResponseHeaders().set("Content-Type", type);
            x.sendResponseHeaders(a.statusCode, body.length == 0 ? -1 : body.length);
            try (OutputStream out = x.getResponseBody()) {
                out.write(body);
            }
        });
        server.start();
        System.out.println(server.getAddress().getPort());
        System.out.flush();
        while (System.in.read() >= 0) {
        }
        server.stop(0);
    }

    private static byte[] read(InputStream in) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buf = new byte[65536];
        for (int n; (n = in.read(buf)) > 0;) out.write(buf, 0, n);
        return out.toByteArray();
    }
}
