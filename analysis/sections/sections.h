#pragma once

#include "analysis/section_data.h"
#include "program/course_description.h"

// The three sections the analysis programs score; each program is built with one of them.
namespace analysis::sections {

const SectionData& Verbal();
const SectionData& Math();
const SectionData& Tswe();

// The data set of one of the course's sections, for the tools that look at a whole answers
// file (library analysis_sections only).
const SectionData& DataSetOf(const course::Section& section);

}  // namespace analysis::sections
