package android.webkit;

import android.net.Uri;

/** As a WebView without a client of the app's: a file chooser is refused. */
public class WebChromeClient {
    public WebChromeClient() {}
    public boolean onShowFileChooser(WebView webView, ValueCallback<Uri[]> filePathCallback,
                                     WebChromeClient.FileChooserParams fileChooserParams) { return false; }

    public static abstract class FileChooserParams {
        public FileChooserParams() {}
    }
}
