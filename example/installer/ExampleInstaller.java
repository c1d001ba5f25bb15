import java.nio.file.Files;
import java.nio.file.Path;

/** A stand-in for a real installer: it says hello and leaves a marker file behind. */
public class ExampleInstaller {
    public static void main(String[] args) throws Exception {
        Path marker = Path.of(args.length > 0 ? args[0] : "installed.txt");
        Files.writeString(marker, "The example installer ran.\n");
        System.out.println("Example installer: wrote " + marker.toAbsolutePath());
    }
}
