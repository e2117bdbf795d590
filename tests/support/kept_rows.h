#pragma once

#include "render/display/export_row.h"

// The rows an export's stage gives, kept as a list for a test to read.
struct KeptRows : quelm::render::RowSink, quelm::render::ExportRows {
    void format(std::span<const quelm::render::ExportRow> rows, Block &block) const override
    {
        block.rows.insert(block.rows.end(), rows.begin(), rows.end());
    }
    void put(Block &block) override
    {
        append(quelm::render::ExportRows(block.rows.begin(), block.rows.end()));
    }
};
