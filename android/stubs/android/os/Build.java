package android.os;

public class Build {
    public static class VERSION {
        // Not a compile-time constant: the phone's own value is read when the app runs.
        public static final int SDK_INT;

        static {
            SDK_INT = 0;
        }
    }
}
