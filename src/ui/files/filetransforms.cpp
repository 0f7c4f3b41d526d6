/*
 * Owns the three file-transform parts and creates each with the window. Only SplitColumns has
 * settings, so loading and saving properties go to it alone.
 */
#include "filetransforms.h"

#include "appendmerge.h"
#include "splitcolumns.h"
#include "splitcurrentfile.h"

FileTransforms::FileTransforms(TMainForm &form)
    : appendMerge_(std::make_unique<AppendMerge>(form)),
      splitColumns_(std::make_unique<SplitColumns>(form)),
      splitCurrentFile_(std::make_unique<SplitCurrentFile>(form))
{
}

FileTransforms::~FileTransforms() = default;

void FileTransforms::LoadProperties()
{
    splitColumns_->LoadProperties();
}

void FileTransforms::SaveProperties()
{
    splitColumns_->SaveProperties();
}
