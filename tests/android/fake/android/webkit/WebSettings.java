package android.webkit;

public abstract class WebSettings {
    public abstract void setJavaScriptEnabled(boolean flag);
    public abstract void setDomStorageEnabled(boolean flag);
    public abstract void setAllowFileAccess(boolean allow);
    public abstract void setAllowContentAccess(boolean allow);
    public abstract void setMediaPlaybackRequiresUserGesture(boolean require);

    /** The settings as a WebView starts with them (file and content access on). */
    public static final class Noted extends WebSettings {
        public boolean javaScript, domStorage, fileAccess = true, contentAccess = true, gestureForMedia = true;
        @Override public void setJavaScriptEnabled(boolean flag) { javaScript = flag; }
        @Override public void setDomStorageEnabled(boolean flag) { domStorage = flag; }
        @Override public void setAllowFileAccess(boolean allow) { fileAccess = allow; }
        @Override public void setAllowContentAccess(boolean allow) { contentAccess = allow; }
        @Override public void setMediaPlaybackRequiresUserGesture(boolean require) { gestureForMedia = require; }
    }
}
