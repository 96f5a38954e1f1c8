/*
 * Builds a wizard of parameters, agency list, line list and result grid, and runs the report when
 * the result page is entered. The form derived from it supplies the table's fields (PrepararDemo),
 * the statement with its binds (SqlDemo) and the closing summaries (Resumir). Page changes drive
 * the rest: leaving the parameters forward checks them, and arriving at the result gathers them
 * with Parametros and fills cdsDemo row by row. Whether the line page is enabled is shared state,
 * set from the code edits and read back when the parameters are gathered.
 */
#include "uBaseRelEmbarqueSeguro.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyExtCtrls.h"
#include "KyGridComandos.h"
#include "KyGridTexts.h"
#include "KyJvWizard.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "MenuGradeDemonstrativo.h"
#include "ParametrosGestao.h"
#include "uAreaTrabalho.h"
#include "uKitDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uLinhaAcoplados.h"
#include "uPaginaAgencias.h"
#include "uPaginaGrupoLinha.h"

#include <QLayout>

using namespace parametrosGestao;

// Lays out and wires the pages only. The fields of cdsDemo come from a pure virtual method, which
// cannot be reached while the base is being constructed, so they wait for FormCreate.
TFBaseRelEmbarqueSeguro::TFBaseRelEmbarqueSeguro(QWidget* AOwner, const TVarianteAgencias& VarianteAgencias,
                                                 const char* SubtituloDemo, bool Detalhes)
    : TFBaseAssMap(AOwner)
{
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros desejados e clique em Avançar.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtEmpresa_Codigo", .Caption = "Agenciadora", .Width = 8,
                              .StrZero = 5, .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtPoderConcedente_Id", .Caption = "Poder concedente",
                              .Width = 8, .DataType = dtInteger, .Into = &edtPoderConcedente_Id},
                             "edtPoderConcedente_Descricao", &edtPoderConcedente_Descricao),
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 8,
                              .StrZero = 5, .Into = &edtLinha_Codigo},
                             "edtLinha_Descricao", &edtLinha_Descricao),
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtAgencia_Codigo", .Caption = "Agência", .Width = 8,
                              .StrZero = 4, .Into = &edtAgencia_Codigo},
                             "edtAgencia_Nome", &edtAgencia_Nome),
            LinhasPeriodo({.Name = "edtDataInicial", .Into = &edtDataInicial},
                          {.Name = "edtDataFinal", .Into = &edtDataFinal}),
            {{.Kind = ckRadioGroup, .Name = "rgbTipoFiltro", .Caption = "Filtro",
              .Items = {"Todos", "Somente os vendidos", "Somente os cancelados"}, .Default = 0, .Columns = 3,
              .Into = &rgbTipoFiltro}},
        })});
    // clang-format on
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome}, ligacaoCodigo::Empresa());
    LigarCodigo(edtAgencia_Codigo, {edtAgencia_Nome}, ligacaoCodigo::Agencia(true));
    // The typed value is matched against the authority's Id, although the bind is called Codigo.
    LigarCodigo(edtPoderConcedente_Id, {edtPoderConcedente_Descricao},
                {.Consulta = "SELECT Descricao FROM PoderConcedente WHERE Id = :Codigo",
                 .Buscar = buscaCodigo::PoderConcedente()});
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao}, ligacaoCodigo::Linha());
    // A line names its own company and authority: typed or picked, it clears theirs.
    LimparAoEscolherLinha(edtLinha_Codigo,
                          {edtEmpresa_Codigo, edtEmpresa_Nome, edtPoderConcedente_Id, edtPoderConcedente_Descricao});
    // Both ends start at today, so an untouched page asks for a single day.
    edtDataInicial->setAsDate(TDateTime::today());
    edtDataFinal->setAsDate(TDateTime::today());

    Agencias = new TPaginaAgencias(this, VarianteAgencias);
    pagAgencia = Agencias->pagAgencias;
    Linhas = new TPaginaGrupoLinha(this, {.Avulsa = true});
    pagGrupoLinha = Linhas->pagGrupoLinha;

    // The source comes before the page because the page description below names it.
    dtsDemo = FontePagina(this, "Demo", cdsDemo, false);
    std::vector<TKyLayoutRow> linhas;
    // Without Detalhes no navigator is built and NavResultado stays null, so a form may use it
    // only if it asked for the details.
    if (Detalhes)
        linhas.push_back({.Kind = ckNavigator, .Name = "NavResultado", .Buttons = {nbsCustom}, .Into = &NavResultado});
    linhas.push_back({.Kind = ckGrid, .Name = "cxGridVoucher", .Into = &cxGridVoucher});
    pagDemo = MontarPagina(
        this,
        {.Name = "pagDemo", .Title = "Demonstrativo", .Subtitle = SubtituloDemo, .Source = dtsDemo, .Rows = linhas});
    // The grid pointer is filled through Into while the page is built, so its settings have to
    // follow MontarPagina.
    cxGridVoucher->setReadOnly(true);
    cxGridVoucher->setExOptions(cxGridVoucher->ExOptions() >> dgAllowInsert >> dgAllowDelete);
    KyCarregarTextosGrade(*cxGridVoucher);
    // The footer shares the grid's parent and is appended to that parent's layout, which places it
    // after the grid.
    Rodape = new TKyDBGridFooter(cxGridVoucher, cxGridVoucher->parentWidget());
    cxGridVoucher->parentWidget()->layout()->addWidget(Rodape);
    popVoucher = MenuGradeDemonstrativo(*cxGridVoucher, "Voucher");
    popVoucher->ExportAction()->setObjectName(QStringLiteral("mniExportarXLS"));
    popVoucher->Options().Filter = KyExportFilterXlsx2007();
    popVoucher->Options().DefaultExt = QStringLiteral("xls");

    // The callback re-evaluates the line page, so its state follows the codes and not the moment
    // the page is opened.
    AcoplarLinha(FEventos, edtLinha_Codigo, {edtEmpresa_Codigo, edtPoderConcedente_Id},
                 [this] { disponibilidadeLinhas(); });

    CentrarNaAreaDeTrabalho(this);
}

TFBaseRelEmbarqueSeguro::~TFBaseRelEmbarqueSeguro() = default;

void TFBaseRelEmbarqueSeguro::FormCreate()
{
    TFBaseAssMap::FormCreate();
    Preparar();
}

// The form's fields are defined first, then the source is let go. After construction this class
// only ever detaches the source; showing the filled table is left to the form, with Resumir as the
// last hook of a load.
void TFBaseRelEmbarqueSeguro::Preparar()
{
    TFBaseAssMap::Preparar();
    PrepararDemo(*cdsDemo);
    dtsDemo->setDataSet(nullptr);
}

// One filled code is enough to disable the page, and blanks alone count as empty. Parametros
// relies on this state to decide whether the marked lines join the filter.
void TFBaseRelEmbarqueSeguro::disponibilidadeLinhas()
{
    // The line list serves only while no line, company or authority is typed.
    pagGrupoLinha->setPageEnabled(edtLinha_Codigo->Text().trimmed().isEmpty()
                                  && edtEmpresa_Codigo->Text().trimmed().isEmpty()
                                  && edtPoderConcedente_Id->Text().trimmed().isEmpty());
}

// Copies the edits as they stand and checks nothing; the checks belong to VerificarParametros,
// which runs on leaving the parameter page.
TParametrosEmbarqueSeguro TFBaseRelEmbarqueSeguro::Parametros()
{
    TParametrosEmbarqueSeguro p;
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    p.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed();
    // An empty edit becomes 0, meaning no authority, without being read as a number.
    p.PoderConcedente_Id = edtPoderConcedente_Id->Text().trimmed().isEmpty() ? 0 : edtPoderConcedente_Id->AsInteger();
    p.Agencia_Codigo = edtAgencia_Codigo->Text().trimmed();
    p.Agencias = Agencias->Ids();
    // With the page disabled the list stays empty, so lines marked earlier cannot narrow a search
    // by line, company or authority.
    if (pagGrupoLinha->isPageEnabled())
        p.Linhas = Linhas->Ids();
    p.DataInicial = Data(edtDataInicial);
    p.DataFinal = Data(edtDataFinal);
    p.Filtro = TParametrosEmbarqueSeguro::Situacao(qBound(0, rgbTipoFiltro->ItemIndex(), 2));
    return p;
}

void TFBaseRelEmbarqueSeguro::VerificarParametros()
{
    VerificarPaginaParametros({.Linha = {edtLinha_Codigo, edtLinha_Descricao},
                               .Empresa = {edtEmpresa_Codigo, edtEmpresa_Nome},
                               .PoderConcedente = {edtPoderConcedente_Id, edtPoderConcedente_Descricao},
                               .Agencia = {edtAgencia_Codigo, edtAgencia_Nome},
                               .DataInicial = edtDataInicial,
                               .DataFinal = edtDataFinal});
}

// Old rows go before the new statement is built, so a load that fails leaves an empty table and a
// detached source, not the previous result under new parameters. In that case Resumir is not
// reached either.
void TFBaseRelEmbarqueSeguro::CarregarDemo()
{
    dtsDemo->setDataSet(nullptr);
    cdsDemo->EmptyDataSet();
    const TParametrosEmbarqueSeguro p = Parametros();
    SqlBinds binds;
    // SqlDemo fills binds while it writes the statement, so both have to come from the same call.
    const QString sql = SqlDemo(p, binds);
    {
        // The inner block ends the quiet period before Resumir runs, and also when the load
        // throws. While it lasts the controls do not follow each added row.
        const DisabledControls quieto(*cdsDemo);
        CarregarDemonstrativo(DM->Connection, sql, binds, {.Cancelar = false, .ExigirRegistros = true},
                              [this](const DataSet& linha) { AcrescentarResultado(*cdsDemo, linha); });
    }
    Resumir();
}

void TFBaseRelEmbarqueSeguro::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Taken before the base handler runs, which receives ToPage by reference and may change it;
    // hence also the null test after the call.
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (!de || !ToPage)
        return;
    // Only a forward move is checked, so a user can go back with parameters half filled in.
    if (de == pagMestre && Assistente->indexOf(ToPage) > Assistente->indexOf(de))
        VerificarParametros();
    // The line list survives only a move into the result page, where Parametros reads its ids. A
    // move to another page empties it, coming back from the result included, so the lines must be
    // marked again before the next run.
    if (ToPage != pagDemo)
        Linhas->Esvaziar();
    else if (de != pagDemo)
        CarregarDemo();
}
