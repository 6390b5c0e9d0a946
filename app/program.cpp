/*
 * Builds the services first, then the window that takes them.
 */
#include "app/program.h"

namespace quorvane {

// Members are built in the header's declaration order, whatever this list's order: m_messages
// exists before m_help, and m_print before m_form.
Program::Program(const std::filesystem::path& programFolder,
                 const std::filesystem::path& userFolder, const QString& language)
    : m_log(programFolder, userFolder),
      m_help(LocalisedHelpFolders(StandardHelpFolders(), language), m_messages),
      m_form({m_random, m_log, m_messages, m_end, m_about, m_help, m_print}) {}

} // namespace quorvane
