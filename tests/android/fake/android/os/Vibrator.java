package android.os;

import java.util.ArrayList;
import java.util.List;

public abstract class Vibrator {
    public abstract boolean hasVibrator();
    public void vibrate(long[] pattern, int repeat) {}

    /** A motor that notes what it was asked to play. */
    public static final class Recording extends Vibrator {
        public final List<long[]> played = new ArrayList<>();
        public final List<Integer> repeats = new ArrayList<>();
        @Override public boolean hasVibrator() { return true; }
        @Override public void vibrate(long[] pattern, int repeat) { played.add(pattern.clone()); repeats.add(repeat); }
    }
}
