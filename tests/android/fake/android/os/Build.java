package android.os;

public class Build {
    public static class VERSION {
        /** The phone the test stands for (-Dsdk=N). */
        public static int SDK_INT = Integer.getInteger("sdk", 33);
    }
}
