package android.webkit;

import android.net.Uri;

public class WebChromeClient {
    public WebChromeClient() { throw new RuntimeException("Stub!"); }
    public boolean onShowFileChooser(WebView webView, ValueCallback<Uri[]> filePathCallback,
                                     WebChromeClient.FileChooserParams fileChooserParams) { throw new RuntimeException("Stub!"); }

    public static abstract class FileChooserParams {
        public FileChooserParams() { throw new RuntimeException("Stub!"); }
    }
}
