package android.app;

import android.os.Bundle;
import android.view.ContextThemeWrapper;
import android.view.View;
import android.view.Window;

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
}
