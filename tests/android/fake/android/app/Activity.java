package android.app;

import android.os.Bundle;
import android.view.ContextThemeWrapper;
import android.view.View;
import android.view.Window;
import android.window.OnBackInvokedCallback;
import android.window.OnBackInvokedDispatcher;
import java.util.ArrayList;
import java.util.List;

/** Notes what the framework would see: the content, the window and whether it finished. */
public class Activity extends ContextThemeWrapper {
    public View content;
    public boolean finished;
    public final View decor = new View();
    private final Window window = new Window() {
        @Override public View getDecorView() { return decor; }
    };

    public Activity() {}
    protected void onCreate(Bundle savedInstanceState) {}
    protected void onResume() {}
    protected void onPause() {}
    protected void onDestroy() {}
    public void onWindowFocusChanged(boolean hasFocus) {}
    public void onBackPressed() { finished = true; }
    public void setContentView(View view) { content = view; }
    public Window getWindow() { return window; }
    public void finish() { finished = true; }

    /** The callbacks registered for the back button (Android 13 and later). */
    public final List<OnBackInvokedCallback> backCallbacks = new ArrayList<>();
    public OnBackInvokedDispatcher getOnBackInvokedDispatcher() {
        if (android.os.Build.VERSION.SDK_INT < 33) throw new NoSuchMethodError("getOnBackInvokedDispatcher before API 33");
        return new OnBackInvokedDispatcher() {
            @Override public void registerOnBackInvokedCallback(int priority, OnBackInvokedCallback c) { backCallbacks.add(c); }
            @Override public void unregisterOnBackInvokedCallback(OnBackInvokedCallback c) { backCallbacks.remove(c); }
        };
    }
}
