#include "app/commandline.h"

namespace seqdock
{

CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine line;
    bool options = true;
    for (const QString &argument : arguments) {
        if (options && argument == u"--") {
            options = false;
        } else if (options && argument == u"--version") {
            // The first of the two asked for wins, as "--help --version" reads.
            if (line.action == CommandLine::Action::Run)
                line.action = CommandLine::Action::Version;
        } else if (options && (argument == u"--help" || argument == u"-h")) {
            if (line.action == CommandLine::Action::Run)
                line.action = CommandLine::Action::Help;
        } else {
            line.files.append(argument);
        }
    }
    return line;
}

QString versionText()
{
    return QStringLiteral("seqdock " SEQDOCK_VERSION "\n"
                          "A workbench for protein and nucleotide sequences.\n");
}

QString helpText()
{
    return QStringLiteral(
        "Usage: seqdock [FILE]...\n"
        "       seqdock --version | --help\n"
        "\n"
        "Keep, edit and search protein and nucleotide sequences with NCBI BLAST+ and HMMER.\n"
        "Opens the main window and reads the sequence FILEs (the first 10) into its list.\n"
        "\n"
        "Options:\n"
        "  --version   print the version and exit\n"
        "  -h, --help  print this help and exit\n"
        "  --          end of options: every argument after it is a file\n"
        "\n"
        "Files: a build or a per-user install keeps its settings, lists and databases in the\n"
        "data/ folder beside the program, and its scratch files in temp/. A system install\n"
        "keeps them for each user in $XDG_DATA_HOME/seqdock (by default\n"
        "~/.local/share/seqdock), made from the installed template on the first start.\n"
        "One copy runs at a time for each user and folder.\n");
}

} // namespace seqdock
