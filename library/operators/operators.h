#pragma once
// Every gene operator of the library.

#include "library/operators/basic.h"
#include "library/operators/charsets.h"
#include "library/operators/entries.h"
#include "library/operators/frames.h"
#include "library/operators/invalid_gene_series.h"
#include "library/operators/metadata.h"
#include "library/operators/names.h"
#include "library/operators/selection.h"
#include "library/operators/sequences.h"
#include "library/operators/tags.h"
#include "library/operators/validation.h"
