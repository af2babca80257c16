package android.app;

import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.os.Bundle;
import android.view.ContextThemeWrapper;
import android.view.View;
import android.view.Window;
import android.window.OnBackInvokedCallback;
import android.window.OnBackInvokedDispatcher;
import java.util.ArrayList;
import java.util.List;

/**
 * Notes what the framework would see: the content, the window, whether it finished and
 * what it started for a result.
 */
public class Activity extends ContextThemeWrapper {
    public static final int RESULT_CANCELED = 0;
    public static final int RESULT_OK = -1;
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

    /** Started for a result: {intent, request code}; with noActivity set, nothing answers. */
    public final List<Object[]> startedForResult = new ArrayList<>();
    public boolean noActivity;
    public void startActivityForResult(Intent intent, int requestCode) {
        if (noActivity) throw new ActivityNotFoundException("No Activity found to handle " + intent.action);
        startedForResult.add(new Object[] {intent, requestCode});
    }
    /** Results that reached this class, i.e. that the app passed on. */
    public final List<Integer> resultsPassedOn = new ArrayList<>();
    protected void onActivityResult(int requestCode, int resultCode, Intent data) { resultsPassedOn.add(requestCode); }
    /** The framework handing a started activity's result back (through the override, if the app has one). */
    public void deliverResult(int requestCode, int resultCode, Intent data) { onActivityResult(requestCode, resultCode, data); }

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
