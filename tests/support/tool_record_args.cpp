// A program a questionnaire may start, for the tests of started programs: it writes the
// arguments it was given, one per line, to the file named by QUORILO_RECORD_ARGS, so a test sees
// exactly which words arrived (and that no shell took them apart).

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const char *path = std::getenv("QUORILO_RECORD_ARGS");
    if (!path)
        return 2;
    FILE *out = std::fopen(path, "w");
    if (!out)
        return 3;
    for (int i = 1; i < argc; ++i)
        std::fprintf(out, "%s\n", argv[i]);
    return std::fclose(out) == 0 ? 0 : 4;
}
