/*
 * Puts a result into the editor, undoing that on EInvalidOperation and rethrowing the same
 * exception.
 */
#include "form/EditorText.h"

#include "platform/core/Exceptions.h"

void WriteResultOrRestore(TMemo* Memo, const AnsiString& Text, const AnsiString& Previous) {
    try {
        Memo->Lines()->SetText(Text);
    } catch (const EInvalidOperation&) {
        Memo->Lines()->SetText(Previous);
        throw;
    }
}
