package android.content;

import android.content.res.AssetManager;

public abstract class Context {
    public static final String AUDIO_SERVICE = "audio";
    public static final String VIBRATOR_SERVICE = "vibrator";
    public abstract AssetManager getAssets();
    public abstract Object getSystemService(String name);
    public abstract void startActivity(Intent intent);
}
