package android.content;

import android.content.res.AssetManager;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/** The app's surroundings, set up by the test: its assets, its services, what it started. */
public class ContextWrapper extends Context {
    public static AssetManager assets;
    public static final Map<String, Object> services = new HashMap<>();
    public static final List<Intent> started = new ArrayList<>();

    public ContextWrapper(Context base) {}
    @Override public AssetManager getAssets() { return assets; }
    @Override public Object getSystemService(String name) { return services.get(name); }
    @Override public void startActivity(Intent intent) { started.add(intent); }
}
