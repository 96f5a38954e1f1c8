/*
 * A dialog that collects the parameters of the XML export, has them checked, asks for the target
 * folder and runs the export with a progress dialog. The controls are read once into a parameter
 * structure, and the checks and the export work on that alone. The export reports back through a
 * callback, which switches from the wait dialog to the progress dialog and carries the user's
 * cancellation. Skipped rows are shown at the end, before the closing message.
 */
#include "uBPeGerarXML.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyExtCtrls.h"
#include "KyFileDlg.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KyStdCtrls.h"
#include "KyValidation.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "uLayoutPagina.h"

namespace bpeGerarXml {

// Turns "12.345.678/0001-95" into "12345678000195"; text without digits gives an empty string.
QString digitos(const QString& s)
{
    QString d;
    for (QChar c : s)
        if (c.isDigit())
            d += c;
    return d;
}

// The entry of Mato Grosso do Sul, the one state emission dates are worked out for.
constexpr int kMS = 12;

} // namespace bpeGerarXml

TFBPeGerarXML::TFBPeGerarXML(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FBPeGerarXML"));
    setWindowTitle(QStringLiteral("Gerar XML"));
    resize(520, 380);
    // Wraps an action without arguments as the handler the controls expect, which receives the
    // sender.
    const auto evento = [](auto acao) { return [acao](QObject*) { acao(); }; };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Gerar XML", .Subtitle = "Informe os parâmetros e clique em Gerar.",
        .Rows = {
            {.Kind = ckRadioGroup, .Name = "rgpTipoPeriodo", .Caption = "  Tipo do período de apuração  ", .Width = 28,
             .Stretch = 0, .Items = {"Data de emissão", "Data de embarque"}, .Default = 0,
             .OnChange = evento([this] { TipoPeriodoChange(); }), .Into = &rgpTipoPeriodo},
            {.Kind = ckGroup, .Name = "grpPeriodo", .Caption = "  Período  ", .Rows = {
                {.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
                 .Default = TDateTime::today(), .Into = &edtDataInicial},
                {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12, .Beside = true,
                 .Default = TDateTime::today(), .Into = &edtDataFinal},
            }},
            {.Name = "edtChaveAcesso", .Caption = "Chave de acesso (Opcional)", .Width = 46, .MaxLength = 44,
             .Into = &edtChaveAcesso},
            {.Name = "edtCNPJ", .Caption = "CNPJ", .Width = 18, .MaxLength = 18,
             .OnExit = evento([this] { VerificarCNPJ(); }), .Into = &edtCNPJ},
            {.Kind = ckComboBox, .Name = "cbxUF", .Caption = "UF", .Width = 28, .Beside = true, .Items = ItensUFBPe(),
             .Style = csDropDownList, .Default = 0, .Into = &cbxUF},
            {.Kind = ckLabel, .Name = "lblNota", .Caption = "Apenas o MS esta sendo apurado por data de emissão."},
        }});
    // clang-format on
    Assistente->button(K::Finish)->setText(QStringLiteral("&Gerar"));
    Assistente->button(K::Cancel)->setText(QStringLiteral("&Fechar"));
    Assistente->onFinishButtonClick = [this] { Gerar(); };
    // Called by hand so that the state box matches the initial choice: its Default of 0 gives way
    // to entry 12, locked, because emission date is preselected.
    TipoPeriodoChange();
}

// By emission date the state is fixed and the box disabled; by boarding date it goes back to the
// first entry and can be chosen. A state picked earlier is lost on each switch. The index must
// follow the order of ItensUFBPe.
void TFBPeGerarXML::TipoPeriodoChange()
{
    const bool emissao = rgpTipoPeriodo->ItemIndex() != 1;
    cbxUF->setItemIndex(emissao ? bpeGerarXml::kMS : 0);
    cbxUF->setEnabled(!emissao);
}

// Lets an empty field pass, so the user can leave it while filling in the rest; ConferirXmlBPe
// demands it when generating.
void TFBPeGerarXML::VerificarCNPJ()
{
    const QString d = bpeGerarXml::digitos(edtCNPJ->Text());
    if (d.isEmpty()) {
        edtCNPJ->setText(QString());
        return;
    }
    if (!ValidCNPJ(d))
        RaiseControlErrorFmt(edtCNPJ->Editor(), QStringLiteral("Número de CNPJ inválido: %s"), {Variant(d)});
    // The formatted number has 18 characters, which is exactly the field's MaxLength.
    edtCNPJ->setText(FormatCNPJ(d));
}

// The CNPJ goes without punctuation and the state as the first two characters of the chosen entry.
// Pasta stays empty here and is filled in by Gerar.
TParametrosXmlBPe TFBPeGerarXML::Parametros() const
{
    return {.Periodo = rgpTipoPeriodo->ItemIndex() == 1 ? TPeriodoBPe::Embarque : TPeriodoBPe::Emissao,
            .DataInicial = edtDataInicial->Date(),
            .DataFinal = edtDataFinal->Date(),
            .ChaveAcesso = edtChaveAcesso->Text().trimmed(),
            .CNPJ = bpeGerarXml::digitos(edtCNPJ->Text()),
            .UFSigla = cbxUF->Text().left(2).trimmed()};
}

void TFBPeGerarXML::Gerar()
{
    TParametrosXmlBPe p = Parametros();
    if (const auto falha = ConferirXmlBPe(p)) {
        // Maps the field name of the failure to its control. Names other than these three fall to
        // the CNPJ editor, so a new check on another field needs its own case here.
        QWidget* c = falha->Campo == QLatin1String("DataInicial") ? static_cast<QWidget*>(edtDataInicial)
                     : falha->Campo == QLatin1String("DataFinal") ? static_cast<QWidget*>(edtDataFinal)
                     : falha->Campo == QLatin1String("UF")        ? static_cast<QWidget*>(cbxUF)
                                                                  : edtCNPJ->Editor();
        RaiseControlError(c, falha->Mensagem);
    }
    TKyDirDlg pasta;
    // Asked only after the parameters pass, and giving up here ends the operation without a
    // message.
    if (!pasta.Execute())
        return;
    p.Pasta = pasta.Dir();
    std::unique_ptr<TKyProgressDlg> progresso;
    TResultadoXmlBPe r;
    {
        // The inner block destroys the wait dialog before the closing messages, also when the
        // export ends without having called the callback.
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
        QString etapa;
        try {
            r = ExportarXmlBPe(DM->ConnectionLeitura, p, [&](const QString& Etapa, int Linha, int Linhas) {
                // A new step name means a new bar with its own row count. The first name must not
                // be empty: etapa starts empty, and progresso is still null until this branch
                // runs.
                if (Etapa != etapa) {
                    espera.Close();
                    etapa = Etapa;
                    progresso = std::make_unique<TKyProgressDlg>();
                    progresso->setCaption(Etapa);
                    progresso->setShowCancel(true);
                    progresso->setMax(Linhas);
                    progresso->Show();
                }
                // The call comes before its row is handled, so row 1 advances nothing and row 3
                // brings the bar to two finished rows.
                if (Linha > 1)
                    progresso->StepIt(false);
                progresso->Update(false);
                // A cancellation returns false, which makes the export raise the EAbort caught
                // below.
                return !progresso->Canceled();
            });
        } catch (const EAbort&) {
            // A cancelled export ends in silence, without the closing message; other errors are
            // not caught and go on to the caller.
            return;
        }
    }
    // The progress dialog was declared outside the block, so it is closed explicitly before the
    // messages appear.
    progresso.reset();
    if (!r.Ignorados.isEmpty())
        WarningMsg(r.Ignorados.join(QStringLiteral("\r")));
    InfoMsg(QStringLiteral("Operação concluída"));
}

TFBPeGerarXML* ExibirBPeGerarXML()
{
    return ShowForm<TFBPeGerarXML>(nullptr);
}
