package android.webkit;

import android.content.Context;
import android.os.Looper;
import android.view.ViewGroup;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.function.Function;

/**
 * Runs no page: each script the app evaluates is noted, and answered on the main thread
 * by `page` (the test's stand-in for the page's answers), as JSON text.
 */
public class WebView extends ViewGroup {
    public static WebView last;
    public static Function<String, String> page = script -> "null";

    public final WebSettings.Noted settings = new WebSettings.Noted();
    public final List<String> scripts = new ArrayList<>();
    public final List<String> loaded = new ArrayList<>();
    public final Map<String, Object> interfaces = new HashMap<>();
    public WebViewClient client;
    public WebChromeClient chromeClient;
    public boolean paused, timersPaused, destroyed;

    public WebView(Context context) { last = this; }
    public WebSettings getSettings() { return settings; }
    public void setWebViewClient(WebViewClient c) { client = c; }
    public void setWebChromeClient(WebChromeClient c) { chromeClient = c; }
    public void addJavascriptInterface(Object object, String name) { interfaces.put(name, object); }
    public void loadUrl(String url) { loaded.add(url); }
    public void evaluateJavascript(String script, ValueCallback<String> resultCallback) {
        scripts.add(script);
        Looper.post(() -> {
            String answer = page.apply(script);
            if (resultCallback != null) resultCallback.onReceiveValue(answer);
        }, 0);
    }
    public void onPause() { paused = true; }
    public void onResume() { paused = false; }
    public void pauseTimers() { timersPaused = true; }
    public void resumeTimers() { timersPaused = false; }
    public void destroy() { destroyed = true; }
}
