/*
 * Builds the dialog from a table of row descriptions: the situation list and the note come first,
 * then the rows of the subclass. One MontarControles call creates them all on pagMestre and fills
 * the member pointers through Into. VerificarSituacao reads cbxSituacao, so MontarSituacao has to
 * run before it.
 */
#include "uBaseSituacaoDlg.h"

#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "uLayoutPagina.h"

TFBaseSituacaoDlg::TFBaseSituacaoDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    resize(420, 260);
}

void TFBaseSituacaoDlg::MontarSituacao(const QStringList& Situacoes, const char* NomeNota, const char* RotuloNota,
                                       int TamanhoNota)
{
    MontarSituacao(Situacoes, NomeNota, RotuloNota, TamanhoNota, {});
}

void TFBaseSituacaoDlg::MontarSituacao(const QStringList& Situacoes, const char* NomeNota, const char* RotuloNota,
                                       int TamanhoNota, const std::vector<TKyLayoutRow>& Linhas)
{
    std::vector<TKyLayoutRow> linhas{
        {.Kind = ckComboBox,
         .Name = "cbxSituacao",
         .Caption = "Situação",
         .Width = 20,
         .Style = csDropDownList,
         .Into = &cbxSituacao},
        {.Name = NomeNota, .Caption = RotuloNota, .MaxLength = TamanhoNota, .Into = &edtNota},
    };
    linhas.insert(linhas.end(), Linhas.begin(), Linhas.end());
    // cbxSituacao and edtNota get their controls in this call, so the settings below cannot move
    // above it.
    MontarControles(pagMestre, linhas);
    // No situation is chosen until the user chooses one.
    cbxSituacao->setItems(Situacoes);
    // Index -1 is what VerificarSituacao refuses; the first item, index 0, already passes.
    cbxSituacao->setItemIndex(-1);
    edtNota->setRequired(true);
    setActiveControl(cbxSituacao);
}

void TFBaseSituacaoDlg::VerificarSituacao()
{
    if (cbxSituacao->ItemIndex() < 0)
        RaiseControlErrorFmt(cbxSituacao, QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {QStringLiteral("Situação")});
}
