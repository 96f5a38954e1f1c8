/*
 * Runs the wizard form for a month's transfers, from asking for filters to showing and printing
 * the rows. The constructor builds the pages and prepares the dataset cds, which the result page's
 * grid displays. Moving forward onto the result page calls CarregarDados, which validates the code
 * edits, gathers the controls through Parametros and refills cds. Printing does not query again:
 * it takes its rows from cds as last loaded and its heading from the controls as they stand.
 */
#include "uRelBaldeacaoDiaria.h"

#include "ConsultaBaldeacao.h"
#include "DataModule.h"
#include "Exception.h"
#include "FiltrosTransito.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "TextPrint.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uPaginaGrupoLinha.h"
#include "uPaginaAgencias.h"
#include "uParametro.h"
#include "uRSImprimirZeos.h"

#include <QDate>

using filtrosTransito::SimNao;

TformRelBaldeacaoDiaria::TformRelBaldeacaoDiaria(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("formRelBaldeacaoDiaria"));
    setWindowTitle(QStringLiteral("Relatório de baldeação diaria."));
    resize(960, 600);
    MontarParametros();
    FLinhas = new TPaginaGrupoLinha(this, {});
    FLinhas->pagGrupoLinha->setSubtitle(QStringLiteral("Informe os grupos de linha e clique em Avançar."));
    FSecc = new TPaginaAgencias(this, VarianteRelBaldeacaoDiaria);
    // cds is still null before this call and is dereferenced right after it, so the data source
    // has to be made first. The result page below also needs dtsResultado for its Source.
    dtsResultado = FontePagina(this, "Resultado", cds, false);
    PrepararBaldeacaoDiaria(*cds);
    pagResultado = MontarPagina(this, {.Name = "pagResultado",
                                       .Title = "Relatório",
                                       .Subtitle = "Relatório obtido atraves dos parâmetros informados.",
                                       .VisibleButtons = {K::Back, K::Cancel},
                                       .EnabledButtons = {K::Back, K::Cancel},
                                       .Source = dtsResultado,
                                       .Rows = {
                                           {.Kind = ckNavigator, .Name = "NavRelatorio", .Into = &NavRelatorio},
                                           {.Kind = ckGrid, .Name = "Grid", .Into = &Grid},
                                       }});
    // Hides the navigator's own buttons before the print button is added; run afterwards, the loop
    // could hide that one too.
    for (int i = 0; i < NavRelatorio->ButtonCount(); ++i)
        NavRelatorio->Buttons(i)->setVisible(false);
    btnImprimir = BotaoNavegador(
        NavRelatorio, {.Name = "btnImprimir", .Caption = "Imprimir", .Icon = QStyle::SP_FileIcon, .OnClick = [this] {
                           btnImprimirClick();
                       }});
    Grid->setReadOnly(true);
}

// The order of the items is part of the logic: Parametros passes the line type and vehicle type on
// as item indexes and the month as index plus one. The blank first item gives index 0, meaning no
// choice, so a new option must not go before it.
void TformRelBaldeacaoDiaria::MontarParametros()
{
    using K = TKyJvWizardButtonKind;
    pagMestre->setTitle(QStringLiteral("Parâmetro"));
    pagMestre->setSubtitle(QStringLiteral("Entre com os parâmetros para realizar o relatório de baldeação diária."));
    pagMestre->setVisibleButtons({K::Back, K::Next, K::Cancel});
    pagMestre->setEnabledButtons({K::Next, K::Cancel});
    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtMotivo", .Caption = "Motivo baldeação", .Width = 6,
                          .DataType = dtInteger, .Into = &edtMotivo},
                         "edtMotivo_Descricao", &edtMotivo_Descricao),
        {{.Kind = ckSpinEdit, .Name = "edtAno", .Caption = "Ano", .Width = 8, .Into = &edtAno},
         {.Kind = ckComboBox, .Name = "cbxLinha_Sentido", .Caption = "Sentido", .Width = 10, .Beside = true,
          .Items = {"", "Norte", "Sul"}, .Style = csDropDownList, .Default = 0, .Into = &cbxLinha_Sentido}},
        LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtUF", .Caption = "UF baldeado", .Width = 6,
                          .CharCase = ecUpperCase, .MaxLength = 2, .Into = &edtUF},
                         "edtUF_Descricao", &edtUF_Descricao),
        {{.Kind = ckComboBox, .Name = "cbxTipoLinha", .Caption = "Tipo de linha", .Width = 12,
          .Items = {"", "Estadual", "Federal"}, .Style = csDropDownList, .Default = 0, .Into = &cbxTipoLinha},
         LinhaSimNao({.Name = "cbxEmTrecho", .Caption = "Em rodovia?", .Width = 8, .Beside = true, .Into = &cbxEmTrecho},
                     true),
         {.Kind = ckComboBox, .Name = "cbxTipoVeiculo", .Caption = "Tipo de veículo", .Width = 12, .Beside = true,
          .Items = {"", "Rodoviário", "Encomenda"}, .Style = csDropDownList, .Default = 0, .Into = &cbxTipoVeiculo}},
        {{.Kind = ckRadioGroup, .Name = "rdgMes", .Caption = "  Selecione o mês desejado  ",
          .Items = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro",
                    "Outubro", "Novembro", "Dezembro"},
          .Default = 0, .Columns = 4, .Into = &rdgMes}},
    }));
    // clang-format on
    edtAno->setMinValue(-2147483647);
    // With both limits this wide the control does not hold the year to a plausible span; FormShow
    // supplies the starting value.
    edtAno->setMaxValue(2147483647);
    LigarCodigo(edtMotivo, {edtMotivo_Descricao}, LigacaoMotivoBaldeacao(false));
    LigarCodigo(edtUF, {edtUF, edtUF_Descricao}, LigacaoUFBaldeacao());
}

// Sets the period after the base class has done its own work, so today's year and month replace
// whatever the two controls held.
void TformRelBaldeacaoDiaria::FormShow()
{
    TFBaseAssMap::FormShow();
    edtAno->setValue(QDate::currentDate().year());
    // The items count from 0 and months from 1: in March, month() is 3 and index 2 is selected.
    rdgMes->setItemIndex(QDate::currentDate().month() - 1);
}

// Turns the controls into the load's parameters without validating them; CarregarDados does that
// beforehand. An unset choice becomes 0 or an empty text.
TParametrosBaldeacaoDiaria TformRelBaldeacaoDiaria::Parametros()
{
    TParametrosBaldeacaoDiaria p;
    p.Ano = edtAno->Value();
    // With nothing selected the index is -1, which gives 0 and is raised to 1, so the month stays
    // within 1 to 12.
    p.Mes = qBound(1, rdgMes->ItemIndex() + 1, 12);
    TFiltroBaldeacaoMotivo& f = p.Filtro;
    f.MotivoBaldeacao_Id = edtMotivo->IsNull() ? 0 : edtMotivo->AsInteger();
    f.Sentido = cbxLinha_Sentido->Text();
    f.UF = edtUF->Text().trimmed();
    // An index of -1 (no item) is folded into 0, the same value as the blank item.
    f.TipoLinha = qMax(0, cbxTipoLinha->ItemIndex());
    f.EmTrecho = SimNao(cbxEmTrecho);
    f.TipoVeiculo = qMax(0, cbxTipoVeiculo->ItemIndex());
    f.Seccionamentos = FSecc->Ids();
    f.Linhas = FLinhas->Ids();
    // The label is filled only when a UF was typed: the description, then " / ", then the code, as
    // in "... / SP".
    if (!f.UF.isEmpty())
        p.Baldeacao = edtUF_Descricao->Text() + QStringLiteral(" / ") + f.UF;
    return p;
}

// Both code edits are validated before Parametros reads them. The lambda holds p by reference, so
// the load has to finish before this method returns.
void TformRelBaldeacaoDiaria::CarregarDados()
{
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtMotivo), static_cast<TKyEdit*>(edtUF)})
        e->Validate();
    const TParametrosBaldeacaoDiaria p = Parametros();
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) { CarregarBaldeacaoDiaria(*cds, DM->Connection, p); });
}

// Heading fields are set just for the filters in use and otherwise stay empty. Returning to the
// result page from an earlier one reloads cds, which keeps the rows in step with filters changed
// there.
void TformRelBaldeacaoDiaria::MontarImpressao(TextJob& Job, const QDateTime& Agora)
{
    TCabecalhoBaldeacaoDiaria c;
    c.Mes = qBound(1, rdgMes->ItemIndex() + 1, 12);
    if (!edtMotivo->IsNull())
        c.Motivo = edtMotivo->Text().trimmed() + QStringLiteral(" - ") + edtMotivo_Descricao->Text();
    if (!edtUF->Text().trimmed().isEmpty())
        c.UF = edtUF->Text().trimmed() + QStringLiteral(" - ") + edtUF_Descricao->Text();
    // Index 0 is the blank item and -1 is no selection; neither puts text in the heading.
    if (cbxTipoLinha->ItemIndex() > 0)
        c.TipoLinha = cbxTipoLinha->Text();
    if (cbxTipoVeiculo->ItemIndex() > 0)
        c.TipoVeiculo = cbxTipoVeiculo->Text();
    MontarImpressaoBaldeacaoDiaria(Job, *cds, c, GetParametro().AsString(QStringLiteral("NomeEmpresaSistema")), Agora);
}

// Stops with an exception when there are no rows or when the printer setup is declined, so the job
// is composed only after both checks.
void TformRelBaldeacaoDiaria::btnImprimirClick()
{
    if (cds->IsEmpty())
        throw Exception(QStringLiteral("Nenhum registro encontrado."));
    if (!TextPrinterSetup(QStringLiteral("Configurar impressora"), this))
        throw Exception(QStringLiteral("Impressão cancelada pelo usuário..."));
    TextJob job;
    MontarImpressao(job, QDateTime::currentDateTime());
    TextPreviewOptions opcoes;
    opcoes.caption = QStringLiteral("Visualização do relatório");
    opcoes.setupCaption = QStringLiteral("Configurar impressora");
    opcoes.rawPrinter = RsImpressoraTexto;
    ShowTextJobPreview(job, opcoes, this);
}

void TformRelBaldeacaoDiaria::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Decided before the base handler runs, because ToPage is a reference which that handler can
    // change. The second test leaves out a move that starts on the result page itself.
    const bool adiante = ToPage == pagResultado && Assistente->activePage() != pagResultado;
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (adiante)
        CarregarDados();
}

TformRelBaldeacaoDiaria* ExibirRelBaldeacaoDiaria()
{
    return ShowForm<TformRelBaldeacaoDiaria>(nullptr);
}
