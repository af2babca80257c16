package android.webkit;

import java.io.InputStream;
import java.util.Map;

public class WebResourceResponse {
    public final String mimeType, encoding, reasonPhrase;
    public final int statusCode;
    public final Map<String, String> headers;
    public final InputStream data;

    public WebResourceResponse(String mimeType, String encoding, int statusCode, String reasonPhrase,
                               Map<String, String> responseHeaders, InputStream data) {
        // The framework's own checks: a status it accepts and a reason to go with it.
        if (statusCode < 100 || (statusCode > 299 && statusCode < 400) || statusCode > 599)
            throw new IllegalArgumentException("statusCode " + statusCode);
        if (reasonPhrase == null || reasonPhrase.trim().isEmpty()) throw new IllegalArgumentException("no reason");
        this.mimeType = mimeType;
        this.encoding = encoding;
        this.statusCode = statusCode;
        this.reasonPhrase = reasonPhrase;
        this.headers = responseHeaders;
        this.data = data;
    }
}
