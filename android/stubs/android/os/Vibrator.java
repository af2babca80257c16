package android.os;

public abstract class Vibrator {
    public abstract boolean hasVibrator();
    @Deprecated
    public void vibrate(long[] pattern, int repeat) { throw new RuntimeException("Stub!"); }
}
