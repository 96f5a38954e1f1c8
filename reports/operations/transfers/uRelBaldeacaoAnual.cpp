/*
 * Builds and drives a wizard that shows a year's transfers by reason and month in a single grid.
 * Going forward to the report page validates the codes, gathers the filter and refills one client
 * dataset, which stays attached to the grid throughout. Row colours and bold type are computed
 * from each row's Id and Motivo together with FAnalitico, the mode of the last load. The screen
 * and the export apply the same classification, so they must be changed together, while printing
 * hands the same dataset to the report client.
 */
#include "uRelBaldeacaoAnual.h"

#include "ConsultaBaldeacao.h"
#include "DataModule.h"
#include "Exception.h"
#include "FiltrosTransito.h"
#include "ExportarPara.h"
#include "DataSetModel.h"
#include "GridExport.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyGridExport.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uPaginaAgencias.h"
#include "uRSClientZeos.h"

#include <QColor>
#include <QDate>

namespace relBaldeacaoAnual {

// The grid's titles over the fields, the months under their semester.
const std::pair<const char*, const char*> Titulos[] = {
    {"Motivo", "Motivo"},
    {"Jan", "Primeiro semestre\nJAN"},
    {"Fev", "Primeiro semestre\nFEV"},
    {"Mar", "Primeiro semestre\nMAR"},
    {"Abr", "Primeiro semestre\nABR"},
    {"Mai", "Primeiro semestre\nMAI"},
    {"Jun", "Primeiro semestre\nJUN"},
    {"Jul", "Segundo semestre\nJUL"},
    {"Ago", "Segundo semestre\nAGO"},
    {"Sete", "Segundo semestre\nSET"},
    {"Outu", "Segundo semestre\nOUT"},
    {"Nov", "Segundo semestre\nNOV"},
    {"Dez", "Segundo semestre\nDEZ"},
    {"Total", "Totalização\nTotal"},
    {"Media", "Totalização\nMédia"},
    {"TotalPerc", "Totalização\nTotal %"},
    {"MecPerc", "Totalização\nMecânica %"},
};

} // namespace relBaldeacaoAnual

using namespace relBaldeacaoAnual;
using filtrosTransito::SimNao;

// FSecc must be in place before Parametros runs, since its list of ids is read there
// unconditionally. MontarRelatorio creates the dataset that the export and print buttons test.
TFRelBaldeacaoAnual::TFRelBaldeacaoAnual(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FRelBaldeacaoAnual"));
    setWindowTitle(QStringLiteral("Relatório de baldeações anual"));
    resize(960, 600);
    MontarParametros();
    FSecc = new TPaginaAgencias(this, VarianteRelBaldeacaoAnual);
    MontarRelatorio();
}

void TFRelBaldeacaoAnual::MontarParametros()
{
    using K = TKyJvWizardButtonKind;
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Entre com os parâmetros e clique em avançar."));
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
         LinhaSimNao({.Name = "cbxEmTrecho", .Caption = "Em trecho?", .Width = 8, .Beside = true, .Into = &cbxEmTrecho},
                     true)},
        {{.Kind = ckGroup, .Name = "grpVeiculo", .Caption = "  Veículo  ", .Rows = {
            {.Kind = ckComboEdit, .Name = "edtVeiculo_Codigo", .Caption = "Código", .Width = 8,
             .Into = &edtVeiculo_Codigo},
            LinhaLeitura({.Name = "edtVeiculo_Placa", .Caption = "Placa", .Width = 10, .Beside = true,
                          .Into = &edtVeiculo_Placa}),
            LinhaLeitura({.Name = "edtVeiculo_Empresa", .Caption = "Empresa", .Width = 25, .Beside = true,
                          .Into = &edtVeiculo_Empresa}),
            {.Kind = ckComboBox, .Name = "cbxTipoVeiculo", .Caption = "Tipo de veículo", .Width = 12, .Beside = true,
             .Items = {"", "Rodoviário", "Encomenda"}, .Style = csDropDownList, .Default = 0, .Into = &cbxTipoVeiculo},
        }}},
        {{.Kind = ckRadioGroup, .Name = "rdgRelatorio", .Caption = "  Tipo de relatório  ",
          .Items = {"Analítico", "Sintético"}, .Default = 0, .Columns = 2, .Into = &rdgRelatorio}},
    }));
    // clang-format on
    edtAno->setMinValue(-2147483647);
    // With the minimum above, this opens the spin control to practically the whole int range, so
    // its own limits don't restrict the year.
    edtAno->setMaxValue(2147483647);

    LigarCodigo(edtMotivo, {edtMotivo_Descricao}, LigacaoMotivoBaldeacao(false));
    // edtUF is also the first target of its own lookup, so a search writes the code back into it
    // along with the description beside it.
    LigarCodigo(edtUF, {edtUF, edtUF_Descricao}, LigacaoUFBaldeacao());
    // A search given up keeps the vehicle shown and its id.
    TKyLigacaoCodigo veiculo = LigacaoVeiculoBaldeacao();
    // Only a found row changes the id, taken from its third value. Erasing the code doesn't reset
    // it, which is why Parametros checks the text first.
    veiculo.Achado = [this](const QStringList& c) { FVeiculo_Id = c.value(2).toInt(); };
    LigarCodigo(edtVeiculo_Codigo, {edtVeiculo_Placa, edtVeiculo_Empresa}, std::move(veiculo));
}

void TFRelBaldeacaoAnual::MontarRelatorio()
{
    using K = TKyJvWizardButtonKind;
    dtsDados = FontePagina(this, "Dados", cdsDados, false);
    // Prepared before the page is built, so the grid is attached to a dataset that has already
    // been set up when TitulosGrade goes through its columns.
    PrepararBaldeacaoAnual(*cdsDados);
    pagRelatorio = MontarPagina(this, {.Name = "pagRelatorio",
                                       .Title = "Relatório",
                                       .Subtitle = "Resultado obtido atraves dos parâmetros digitados.",
                                       .VisibleButtons = {K::Back, K::Cancel},
                                       .EnabledButtons = {K::Back, K::Cancel},
                                       .Source = dtsDados,
                                       .Rows = {
                                           {.Kind = ckNavigator, .Name = "NavRelatorio", .Into = &NavRelatorio},
                                           {.Kind = ckGrid, .Name = "GridDemo", .Into = &GridDemo},
                                       }});
    // Comes before the two buttons below are added, so that only the navigator's own are hidden.
    for (int i = 0; i < NavRelatorio->ButtonCount(); ++i)
        NavRelatorio->Buttons(i)->setVisible(false);
    btnExportar = BotaoNavegador(NavRelatorio, {.Name = "btnExportar",
                                                .Caption = "Exportar",
                                                .Icon = QStyle::SP_DialogSaveButton,
                                                .OnClick = [this] { btnExportarClick(); }});
    btnImprimir = BotaoNavegador(
        NavRelatorio, {.Name = "btnImprimir", .Caption = "Imprimir", .Icon = QStyle::SP_FileIcon, .OnClick = [this] {
                           btnImprimirClick();
                       }});
    GridDemo->setReadOnly(true);
    QFont f(QStringLiteral("Arial"), 8);
    GridDemo->setFont(f);
    f.setBold(true);
    GridDemo->setTitleFont(f);
    // Colours a row by its kind, reading it by its drawn index since the row being painted is
    // usually not the current one. A negative index means no data row, and the colours passed in
    // are kept.
    GridDemo->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor& fundo, QColor& fonte) {
        const int r = g.DrawnRow();
        if (r < 0)
            return;
        // FAnalitico belongs to the loaded data, not to the radio group, so choosing another
        // report type doesn't recolour rows that are already on screen.
        switch (CorLinhaBaldeacaoAnual(cdsDados->ViewValue(r, cdsDados->FieldByName("Id")),
                                       cdsDados->ViewValue(r, cdsDados->FieldByName("Motivo")).toString(),
                                       FAnalitico)) {
        case TCorLinhaBaldeacao::Motivo:
            fundo = QColor(192, 220, 192);
            fonte = Qt::black;
            break;
        case TCorLinhaBaldeacao::Total:
            fundo = Qt::black;
            fonte = Qt::white;
            break;
        default: break;
        }
    };
    // Bold applies to whatever isn't classified as Normal, so a new kind of row would be bold here
    // even without a colour of its own above.
    GridDemo->OnGetFont = [this](TKyDBGrid& g, const Field&, QFont& fonte) {
        const int r = g.DrawnRow();
        if (r >= 0
            && CorLinhaBaldeacaoAnual(cdsDados->ViewValue(r, cdsDados->FieldByName("Id")),
                                      cdsDados->ViewValue(r, cdsDados->FieldByName("Motivo")).toString(), FAnalitico)
                   != TCorLinhaBaldeacao::Normal)
            fonte.setBold(true);
    };
    TitulosGrade();
}

// Matches columns to titles by field name, ignoring case, so column order doesn't matter and a
// column absent from the table keeps its title. It runs when the grid is built and again after
// each load.
void TFRelBaldeacaoAnual::TitulosGrade()
{
    for (TColumn* c : GridDemo->Columns())
        for (const auto& [campo, titulo] : Titulos)
            if (c->FieldName().compare(QLatin1String(campo), Qt::CaseInsensitive) == 0) {
                c->setTitleCaption(QString::fromUtf8(titulo));
                // The reason is free text, so its column gets room for about 40 average
                // characters; the other columns keep their widths.
                if (QLatin1String(campo) == QLatin1String("Motivo"))
                    c->setWidth(GridDemo->fontMetrics().averageCharWidth() * 40);
            }
}

// The year is set each time the form is shown, replacing whatever was typed before.
void TFRelBaldeacaoAnual::FormShow()
{
    TFBaseAssMap::FormShow();
    edtAno->setValue(QDate::currentDate().year());
}

TParametrosBaldeacaoAnual TFRelBaldeacaoAnual::Parametros()
{
    TParametrosBaldeacaoAnual p;
    p.Ano = edtAno->Value();
    // Anything but index 1 counts as analytical, so a group with nothing selected falls back to
    // that mode.
    p.Analitico = rdgRelatorio->ItemIndex() != 1;
    // A reference, so the assignments below fill the filter inside p rather than a copy.
    TFiltroBaldeacaoMotivo& f = p.Filtro;
    f.MotivoBaldeacao_Id = edtMotivo->IsNull() ? 0 : edtMotivo->AsInteger();
    // The stored id can outlast an erased code; an empty code therefore sends 0 instead of the
    // last vehicle found.
    f.Veiculo_Id = edtVeiculo_Codigo->Text().trimmed().isEmpty() ? 0 : FVeiculo_Id;
    f.Sentido = cbxLinha_Sentido->Text();
    f.UF = edtUF->Text().trimmed();
    // The list position is the filter value: 0 for the blank item, 1 for "Estadual", 2 for
    // "Federal". With nothing selected, -1 is raised to 0, so it counts as blank; the vehicle type
    // below works the same way.
    f.TipoLinha = qMax(0, cbxTipoLinha->ItemIndex());
    f.EmTrecho = SimNao(cbxEmTrecho);
    f.TipoVeiculo = qMax(0, cbxTipoVeiculo->ItemIndex());
    f.Seccionamentos = FSecc->Ids();
    // Text built from the state's description and code, for example "Bahia / BA". Without a state
    // it stays empty.
    if (!f.UF.isEmpty())
        p.Baldeacao = edtUF_Descricao->Text() + QStringLiteral(" / ") + f.UF;
    return p;
}

void TFRelBaldeacaoAnual::CarregarDados()
{
    // Pending codes are resolved first, because a vehicle's lookup is what sets the id that
    // Parametros reads next.
    for (TKyEdit* e :
         {static_cast<TKyEdit*>(edtMotivo), static_cast<TKyEdit*>(edtUF), static_cast<TKyEdit*>(edtVeiculo_Codigo)})
        e->Validate();
    const TParametrosBaldeacaoAnual p = Parametros();
    // Stored before the load so that a row painted from the new data is already classified in the
    // new mode.
    FAnalitico = p.Analitico;
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        CarregarBaldeacaoAnual(*cdsDados, DM->Connection, p);
        TitulosGrade();
    });
}

void TFRelBaldeacaoAnual::Exportar(const QString& Arquivo, bool Html)
{
    // The grid as it paints itself: the reason and mechanical rows green and bold, the total
    // white and bold on black.
    GridExportSource fonte = KyGridExportSource(*GridDemo);
    const DataSetModel* modelo = GridDemo->dataSetModel();
    // Replaces the source's cell reader with one that adds the row's style. The value comes from
    // the field shown in that column; if there is none, the cell stays empty but still gets the
    // row's style.
    fonte.cell = [this, modelo](int linha, int coluna) {
        GridExportCell c;
        if (Field* f = modelo->fieldAt(coluna))
            c = GridExportFieldCell(*f, linha);
        switch (CorLinhaBaldeacaoAnual(cdsDados->ViewValue(linha, cdsDados->FieldByName("Id")),
                                       cdsDados->ViewValue(linha, cdsDados->FieldByName("Motivo")).toString(),
                                       FAnalitico)) {
        case TCorLinhaBaldeacao::Motivo:
            c.bold = true;
            // The same green as on the grid: C0, DC, C0 in hexadecimal are 192, 220, 192 in the
            // colour given to OnGetColor.
            c.background = 0xC0DCC0;
            c.textColor = 0x000000;
            break;
        case TCorLinhaBaldeacao::Total:
            c.bold = true;
            c.background = 0x000000;
            c.textColor = 0xFFFFFF;
            break;
        default: break;
        }
        return c;
    };
    const GridExportSheet folha{.title = windowTitle(), .alternateRows = true, .htmlBorder = 4};
    // The flag chooses between two formats only: HTML, or SYLK when it is false.
    ExportGrid(fonte, Arquivo, Html ? GridExportFormat::Html : GridExportFormat::Sylk, {}, folha);
}

void TFRelBaldeacaoAnual::btnExportarClick()
{
    // An empty result makes the export do nothing, while the print button reports it with an
    // exception.
    if (cdsDados->IsEmpty())
        return;
    // The path and format arrive through the callback, so Exportar runs only if ExportarPara calls
    // it.
    ExportarPara(QStringLiteral("BaldeacaoAnual"), [this](const QString& a, bool html) { Exportar(a, html); });
}

void TFRelBaldeacaoAnual::btnImprimirClick()
{
    if (cdsDados->IsEmpty())
        throw Exception(QStringLiteral("Nenhum registro encontrado."));
    // The client lives only for this call and borrows the connection and dataset. Both, and the
    // report number, are set before Execute, which needs them to run.
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(170);
    rs.setDataSet(cdsDados);
    rs.Execute();
}

void TFRelBaldeacaoAnual::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Decided before the base handler, which may change ToPage through the reference. The data is
    // reloaded on each entry to the report page, so parameters changed after going back take
    // effect.
    const bool adiante = ToPage == pagRelatorio && Assistente->activePage() != pagRelatorio;
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (adiante)
        CarregarDados();
}

TFRelBaldeacaoAnual* ExibirRelBaldeacaoAnual()
{
    return ShowForm<TFRelBaldeacaoAnual>(nullptr);
}
