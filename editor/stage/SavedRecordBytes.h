#pragma once

// A record as it was loaded or last saved, kept as the bytes a save of it
// writes: the record has edits that are not in its file while a save would
// write other bytes (the test "開く" and the quit ask with). A record that
// could not be noted (too little memory) counts as edited, so that the author
// is asked rather than the edits lost.

#include "common/data/DataStream.h"

#include <new>
#include <vector>

template <class Record> class SavedRecordBytes
{
public:
    void Note(const Record& record)
    {
        try
        {
            m_Bytes = BytesOf(record);
        }
        catch (const std::bad_alloc&)
        {
            m_Bytes.clear();
        }
    }

    bool Differs(const Record& record) const
    {
        try
        {
            return m_Bytes.empty() || BytesOf(record) != m_Bytes;
        }
        catch (const std::bad_alloc&)
        {
            return true;
        }
    }

private:
    // A copy is checked and written, as a save checks and writes the record.
    static std::vector<unsigned char> BytesOf(const Record& record)
    {
        Record copy(record);
        DataWriter out;
        copy.Save(out);
        return out.Bytes();
    }

    std::vector<unsigned char> m_Bytes; // empty until a record is noted
};
