/*
 * Shows a one-page filter and prints the stored report that belongs to FTipo. AbrirRelTarifaDlg
 * creates the dialog, gives it its type and adapts height, help and contract group before showing
 * it, since the constructor does not know the type yet. On print, ValidarFiltro checks the
 * controls, Filtro packs them into a TFiltroRelTarifa and ParametrosRelTarifa turns that into the
 * report's parameters. The contract number can be typed or searched for; both ways share the same
 * joins and base filter and fill the same seven read-only edits.
 */
#include "uRelTarifaDlg.h"

#include "DataModule.h"
#include "Formats.h"
#include "KyDateTime.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyStrUtils.h"
#include "KyZFindDlg.h"
#include "uLigarCodigo.h"
#include "uRSClientZeos.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>

namespace {

// The approved contracts of requisitioned tickets, as the search and the typed number read them.
const QString SContratoJuncoes = QStringLiteral(R"(
    LEFT JOIN Pessoa AS Empresa ON Empresa.Id = Contrato.Pessoa_Id_Empresa
    LEFT JOIN Seccionamento AS Responsavel ON Responsavel.Id = Contrato.Seccionamento_Id_Responsavel
    LEFT JOIN Pessoa AS Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente
    LEFT JOIN Usuarios AS Aprovador ON Aprovador.IdUser = Contrato.Usuario_id_AprovadoPor)");
// Used by both the typed lookup and the search, so neither can bring in a contract of another type
// or one not yet approved. The aliases in the joins above must stay in step with the column names
// used in both places.
const QString SContratoFiltro =
    QStringLiteral("Contrato.TipoContrato = 'Passagem Requisitada' AND Contrato.StatusContrato = 'Aprovado'");

QString emBranco(const QString& legenda)
{
    return QStringLiteral("O campo '%1' não pode ficar em branco.").arg(legenda);
}

} // namespace

// The TMontarDepois tag goes with the MontarFiltro call below, which builds the page with this
// dialog's own rows added.
TFRelTarifaDlg::TFRelTarifaDlg(QWidget* AOwner) : TFFiltroItinerarioDlg(AOwner, TMontarDepois{})
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelTarifaDlg"));
    resize(width(), 360);
    // Describes a display-only edit of the contract group: read-only and outside the tab order,
    // because its value comes from the contract lookup. A null label is passed for the name edits
    // that sit beside their code.
    const auto contrato = [](const char* nome, const char* rotulo, int largura, TKyEdit** edit, bool beside) {
        return TKyLayoutRow{.Kind = ckEdit,
                            .Name = nome,
                            .Caption = rotulo,
                            .Width = largura,
                            .Beside = beside,
                            .ReadOnly = true,
                            .TabStop = false,
                            .Into = edit};
    };
    // clang-format off
    MontarFiltro({
        .Linha = {{.Kind = ckComboBox, .Name = "cbxSentido", .Caption = "Sentido", .Width = 8, .Items = {"Ida", "Volta"},
                   .Style = csDropDownList, .Default = 0, .Into = &cbxSentido}},
        .Abaixo = {{.Kind = ckGroup, .Name = "grbContrato", .Caption = "Contrato", .Rows = {
            {.Kind = ckComboEdit, .Name = "edtContrato_Numero", .Caption = "Número", .Width = 8,
             .DataType = dtInteger, .Into = &edtContrato_Numero},
            contrato("edtContrato_id", "Id", 8, &edtContrato_id, true),
            contrato("edtContrato_AprovadoEm", "Aprovado em", 16, &edtContrato_AprovadoEm, true),
            contrato("edtContrato_Aprovadopor", "Aprovado por", 0, &edtContrato_Aprovadopor, true),
            contrato("edtCliente_Id", "Cliente", 8, &edtCliente_Id, false),
            contrato("edtCliente_Nome", nullptr, 0, &edtCliente_Nome, true),
            contrato("edtEmpresa_Id", "Empresa", 8, &edtEmpresa_Id, false),
            contrato("edtEmpresaNome", nullptr, 0, &edtEmpresaNome, true),
        }, .Into = &grbContrato}},
    });
    // clang-format on
    // Company and authority follow the line.
    for (TKyComboEdit* e : {edtEmpresa_Codigo, edtPoderConcedente_Id}) {
        // Focus is refused on both the combo edit and its inner editor, since either widget could
        // otherwise take it.
        e->setReadOnly(true);
        e->setButtonVisible(false);
        e->setFocusPolicy(Qt::NoFocus);
        e->Editor()->setFocusPolicy(Qt::NoFocus);
    }
    // Hidden and out of the tab order by default; AbrirRelTarifaDlg undoes both for
    // rtTarifaTurismo.
    grbContrato->setVisible(false);
    edtContrato_Numero->Editor()->setFocusPolicy(Qt::NoFocus);
    // The seven edits listed here, the columns returned by Procurar and the values returned by
    // Buscar are matched by position. A change to the order or number of one must be made in all
    // three.
    LigarCodigo(
        edtContrato_Numero,
        {edtContrato_id, edtContrato_AprovadoEm, edtContrato_Aprovadopor, edtCliente_Id, edtCliente_Nome, edtEmpresa_Id,
         edtEmpresaNome},
        {.Procurar =
             [](const Variant& Numero) {
                 // The number is bound as a parameter. Should several approved contracts carry the
                 // same number, the order and the limit make the lowest Id win. The left joins
                 // keep a contract that has no client, company or approver on record.
                 const auto q =
                     KyOpenQuery(DM->Connection,
                                 QStringLiteral(R"(
        SELECT Contrato.Id, Contrato.Numero, Contrato.AprovadoEm, Aprovador.Nome AS AprovadoPor,
               Contrato.Pessoa_Id_Cliente AS Cliente_Id, Cliente.Nome AS Cliente_Nome,
               Contrato.Pessoa_Id_Empresa AS Empresa_Id, Empresa.Nome AS Empresa_Nome
          FROM Contrato)") + SContratoJuncoes
                                     + QStringLiteral("\n WHERE ") + SContratoFiltro
                                     + QStringLiteral(" AND Contrato.Numero = :Numero\n ORDER BY Contrato.Id LIMIT 1"),
                                 {{"Numero", Numero}});
                 return ColunasDaLinha(*q, {"Id", "AprovadoEm", "AprovadoPor", "Cliente_Id", "Cliente_Nome",
                                            "Empresa_Id", "Empresa_Nome"});
             },
         .Buscar = []() -> std::optional<TKyEscolhaCodigo> {
             TKyZFindDlg dlg;
             dlg.setConnection(&DM->Connection);
             dlg.setTitle(QStringLiteral("Localizar contrato"));
             dlg.setTableName(QStringLiteral("Contrato"));
             // Each join becomes one list entry. The shared text begins with a line break, so it
             // is trimmed before the split to avoid an empty first entry, and the loop then strips
             // the indentation, leaving four joins.
             dlg.setJoins(SContratoJuncoes.trimmed().split(QLatin1Char('\n')));
             for (QString& j : dlg.Joins())
                 j = j.trimmed();
             // The search also narrows the list by the section responsible for the contract, as
             // DM->FiltroSetor gives it.
             dlg.setFilter(ConcatSep(SContratoFiltro, QStringLiteral(" AND "),
                                     DM->FiltroSetor(QStringLiteral("Contrato.Seccionamento_Id_Responsavel"))));
             // The order of this table matters beyond the display: the result below picks its
             // values by index, so a new field belongs at the end.
             const struct {
                 const char* nome;
                 TFieldType tipo;
                 const char* rotulo;
                 int largura;
                 const char* origem;
             } campos[] = {
                 {"Id", ftInteger, "Id", 8, "Contrato.Id"},
                 {"Numero", ftInteger, "Número", 8, "Contrato.Numero"},
                 {"Empresa_Id", ftString, "Empresa codigo", 0, "Empresa.Id"},
                 {"Empresa_Nome", ftString, "Empresa", 0, "Empresa.Nome"},
                 {"Responsavel_Nome", ftString, "Responsavel", 0, "Responsavel.Nome"},
                 {"Cliente_Id", ftInteger, "Cliente", 0, "Contrato.Pessoa_Id_Cliente"},
                 {"Cliente_Nome", ftString, "Cliente nome", 0, "Cliente.Nome"},
                 {"Emissao", ftDate, "Emissão", 0, "Contrato.Emissao"},
                 {"ValidoAte", ftDate, "Válido até", 0, "Contrato.ValidoAte"},
                 {"AprovadoEm", ftDateTime, "Aprovado em", 0, "Contrato.AprovadoEm"},
                 {"AprovadoPor", ftString, "Aprovador por", 0, "Aprovador.Nome"},
                 {"StatusContrato", ftString, "Situação", 0, "Contrato.StatusContrato"},
             };
             for (const auto& c : campos)
                 dlg.AddField(
                     {.Campo = c.nome, .Tipo = c.tipo, .Rotulo = c.rotulo, .Largura = c.largura, .Origem = c.origem});
             // This is the field's label in the table above, not its name Cliente_Nome, so the two
             // texts must change together.
             dlg.setDefField(QStringLiteral("Cliente nome"));
             dlg.setDefComp(fcEqual);
             if (!dlg.Execute())
                 return std::nullopt;
             const auto valor = [&](int i) { return dlg.Fields()[i].AsString(); };
             // Field 1, Numero, becomes the code. The others follow the order of the edits: 0 is
             // the Id, 9 and 10 the approval date and approver, 5 and 6 the client, 2 and 3 the
             // company.
             return TKyEscolhaCodigo{dlg.Fields()[1].AsInteger(),
                                     {valor(0), valor(9), valor(10), valor(5), valor(6), valor(2), valor(3)}};
         },
         .Mensagem = "Contrato não cadastrado ou não disponível: %s"});

    // One page: no route map, only "&Imprimir" and Cancel; the dialog stays open after a print.
    Vizo->setVisible(false);
    pagMestre->setVisibleButtons({K::Finish, K::Cancel});
    pagMestre->setEnabledButtons({K::Finish, K::Cancel});
    Assistente->button(K::Finish)->setText(QStringLiteral("&Imprimir"));
    pagMestre->onFinishButtonClick = [this](bool& parar) {
        // Set before the print starts, so the wizard's own finish is held back also when a check
        // raises.
        parar = true;
        AssistenteFinishButtonClick();
    };
}

void TFRelTarifaDlg::FormShow()
{
    TFFiltroItinerarioDlg::FormShow();
    // FTipo must be set before the dialog is shown, because the title is taken from it here.
    setWindowTitle(QString::fromUtf8(DefRelTarifa(FTipo).Titulo));
    // Any date can be typed as well as picked.
    const QString texto = cbxDataVigencia->Text();
    // The text is read before the style change and put back after it, so the date survives the
    // switch to an editable combo.
    cbxDataVigencia->setStyle(csDropDown);
    cbxDataVigencia->setText(texto);
    // A QComboBox has a line edit only while it is editable, so this must follow setStyle. The
    // stored connection keeps a second FormShow from connecting again, which would run the exit
    // handler twice.
    QLineEdit* editor = cbxDataVigencia->ComboBox()->lineEdit();
    if (editor && !FSaidaVigencia)
        FSaidaVigencia = connect(editor, &QLineEdit::editingFinished, this, [this] { cbxDataVigenciaExit(); });
}

void TFRelTarifaDlg::CarregarVigencias()
{
    // Taken before the base refills the combo, as the refill may replace the text.
    const QString digitada = cbxDataVigencia->Text();
    TFFiltroItinerarioDlg::CarregarVigencias();
    cbxDataVigencia->setText(digitada.isEmpty() ? DateToStr(TDateTime::today()) : digitada);
}

void TFRelTarifaDlg::cbxDataVigenciaExit()
{
    const QString texto = cbxDataVigencia->Text();
    // An empty text is left alone, for ValidarFiltro to report as missing.
    if (!texto.isEmpty())
        cbxDataVigencia->setText(NormalizedDateText(texto));
}

void TFRelTarifaDlg::ValidarFiltro()
{
    // The codes are validated first, so the blank checks below see settled values. Each check
    // raises at its own control, and the first failure ends the method.
    ValidarCodigos();
    edtContrato_Numero->Validate();
    const auto exigir = [](TKyEdit* e, const QString& legenda) {
        if (e->IsNull())
            RaiseControlError(e->Editor(), emBranco(legenda));
    };
    exigir(edtLinha_Codigo, edtLinha_Codigo->LabelCaption());
    // A negative index means that nothing is selected in the combo.
    if (cbxSentido->ItemIndex() < 0)
        RaiseControlError(cbxSentido->ComboBox(), emBranco(cbxSentido->LabelCaption()));
    exigir(edtTipoVeiculo_Id, edtTipoVeiculo_Id->LabelCaption());
    if (cbxDataVigencia->Text().isEmpty())
        RaiseControlError(cbxDataVigencia->ComboBox(), emBranco(cbxDataVigencia->LabelCaption()));
    // The group's title is used because the edit's own label is only "Número"; the message then
    // reads "O campo 'Contrato' não pode ficar em branco."
    if (FTipo == rtTarifaTurismo)
        exigir(edtContrato_Numero, grbContrato->title());
}

TFiltroRelTarifa TFRelTarifaDlg::Filtro() const
{
    // The contract goes by its internal id, not by the number typed, and is 0 when none is given.
    // Percentual stays at its default here; only the print fills it in.
    return {
        .Ida = cbxSentido->ItemIndex() == 0,
        .Linha_Codigo = edtLinha_Codigo->Text(),
        .DataVigencia = TextToDate(cbxDataVigencia->Text()),
        .SeccOrigem_Codigo = edtSeccInicial_Codigo->Text(),
        .SeccDestino_Codigo = edtSeccFinal_Codigo->Text(),
        .TipoVeiculo_Id = edtTipoVeiculo_Id->IsNull() ? std::nullopt : std::optional(edtTipoVeiculo_Id->AsInteger()),
        .Percentual = Currency(),
        .Contrato_Id = edtContrato_id->IsNull() ? 0 : edtContrato_id->AsInteger(),
    };
}

void TFRelTarifaDlg::AssistenteFinishButtonClick()
{
    ValidarFiltro();
    // Lets pending events, such as repaints, run before the report takes over.
    QCoreApplication::processEvents();
    const TDefRelTarifa& def = DefRelTarifa(FTipo);
    TFiltroRelTarifa filtro = Filtro();
    if (FTipo == rtTarifaManualResumo) {
        Currency percentual;
        // Cancelling this question does not cancel the print: the filter keeps the default
        // percentage. The answer goes into a local copy, so it is asked again at every print.
        if (TKyFloatDlg::ClassExecute(QStringLiteral("Tarifas com diferenças maiores que:"),
                                      QStringLiteral("Percentual:"), percentual))
            filtro.Percentual = percentual;
    }
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(def.Relatorio);
    // The parameters must be in place before Execute, and which ones are filled depends on the
    // type.
    ParametrosRelTarifa(FTipo, filtro, rs.Params());
    rs.Execute();
}

TFRelTarifaDlg* AbrirRelTarifaDlg(TTipoRelTarifa Tipo)
{
    const TDefRelTarifa& def = DefRelTarifa(Tipo);
    TFRelTarifaDlg* dlg = CreateForm<TFRelTarifaDlg>();
    // Comes before show, since FormShow and the print both read the type.
    dlg->setTipo(Tipo);
    dlg->resize(dlg->width(), def.Altura);
    // Without a positive help number, the context the dialog was built with stays.
    if (def.AjudaContexto > 0)
        dlg->setHelpContext(def.AjudaContexto);
    if (Tipo == rtTarifaTurismo) {
        dlg->grbContrato->setVisible(true);
        dlg->edtContrato_Numero->Editor()->setFocusPolicy(Qt::StrongFocus);
    }
    dlg->show();
    return dlg;
}
