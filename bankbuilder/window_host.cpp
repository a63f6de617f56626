// SPDX-License-Identifier: MIT
// The table of the builder's functions that the window plug-in receives.
#include "bankbuilder/window_host.h"

#include "bankbuilder/app.h"
#include "bankbuilder/command_line.h"
#include "bankbuilder/pipeline.h"

// Sets every field of the table: the encoders passed in, and each function pointer to the
// program's own function of the same name, so that no pointer the plug-in calls is left nullptr.
WindowHost window_host(const EncoderTable& encoders) {
    WindowHost host;
    host.encoders = encoders;
    host.join_command_line = join_command_line;
    host.prepare_command_line = prepare_command_line;
    host.build_checks = build_checks;
    host.run_build = run_build;
    host.show_memory_budget = show_memory_budget;
    host.kb_text = kb_text;
    host.available_platforms = available_platforms;
    host.platform_format_list = platform_format_list;
    host.platform_name = platform_name;
    host.format_name = format_name;
    host.interleave_allowed = interleave_allowed;
    host.source_box_label = source_box_label;
    host.dest_box_label = dest_box_label;
    // The one field that holds text rather than a function: the usage text itself.
    host.usage_text = USAGE_TEXT;
    return host;
}
