/*
 * Runs the RMD screen: it finds, generates, corrects, prints and deletes daily movement summaries,
 * and shows an item's cancelled tickets in a second dialog. Three data sets hang in a chain, RMD
 * to items to cancelled numbers. The RMD set opens empty and is filled by a filter that comes from
 * the search, the filter dialog or a generation. Typed item values pass through the field setters,
 * then a range check before the post, and the footer is summed again afterwards. FTiposFiltrados
 * holds the line types last applied as a filter and is what the passenger lists are generated
 * from.
 */
#include "uRmd.h"

#include "DataModule.h"
#include "Formats.h"
#include "ImpressaoRmd.h"
#include "ItemRmd.h"
#include "KyDBGrid.h"
#include "KyDateRangeDlg.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyRadioDlg.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "KyEventos.h"
#include "Exception.h"
#include "TarifasAgencia.h"
#include "TextPrint.h"
#include "uBusca.h"
#include "uConsultaDlg.h"
#include "uDemonstrativosVenda.h"
#include "uLayoutPagina.h"
#include "uRmdDlg.h"
#include "KyWaitDlg.h"
#include "KyDBClient.h"
#include "ListaPassageirosRmd.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScopeGuard>

#include <array>
#include <vector>

namespace rmdTela {

// The field's label takes the place of %s when the error is raised.
const QString SValorInvalido = QStringLiteral("Valor inválido no campo '%s'");
const QString SMsgNenhumRegistro = QStringLiteral("Nenhum registro encontrado.");

// A typed amount: a comma or a point before the cents.
Currency lerValor(const QString& Texto, const QString& Rotulo)
{
    // With a comma present the points are thousands separators: "1.234,56" becomes 1234.56.
    // Without a comma the point is the decimal mark, so "1.234" is read as 1.234 and not as a
    // thousand.
    QString t = Texto.trimmed();
    if (t.contains(QLatin1Char(',')))
        t = t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    // Text that is not a number, a negative amount and one above 999999999.99 share one error.
    // Blank text has to be dealt with by the caller beforehand, as the setters below do.
    const std::optional<Currency> v = Currency::parse(t.toStdString());
    if (!v || *v < Currency() || *v > *Currency::parse(std::string_view("999999999.99")))
        RaiseErrorFmt(SValorInvalido, {Rotulo});
    return *v;
}

// The count of an item's cancelled numbers inside its range, as the grid and the prints count it.
#define RMD_QTD_CANCEL                                                                                                 \
    "(SELECT COUNT(*) FROM RMDCancel c WHERE c.RMDItem_Id = RMDItem.Id"                                                \
    " AND c.Numero BETWEEN RMDItem.NumeroInicial AND RMDItem.NumeroFinal)"
// Both counts are column expressions for a statement that has RMDItem in scope. Cancelled numbers
// outside the item's range are not counted.
const char* const SQtdCancel = RMD_QTD_CANCEL;
// Numbers in the range, both ends included, less the cancelled ones. From 101 to 110 with 2
// cancelled: 110 - 101 - 2 + 1 = 8.
const char* const SQtdNormal =
    "CAST(RMDItem.NumeroFinal AS SIGNED) - CAST(RMDItem.NumeroInicial AS SIGNED) - " RMD_QTD_CANCEL " + 1";
#undef RMD_QTD_CANCEL

} // namespace rmdTela

using namespace rmdTela;

// Builds the pages, menus and event links. The field descriptions and the opening of the data come
// later, from FormCreate through Preparar, so the handlers linked here must cope with a closed
// data set.
TFRmd::TFRmd(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FRmd"));
    setWindowTitle(QStringLiteral("RMD - Resumo do movimento diário"));
    setMinimumSize(760, 520);
    // Shorthand for a read-only box bound to a field of the RMD.
    const auto leitura = [](const char* nome, const char* campo, const char* rotulo, int largura, bool aoLado) {
        return LinhaLeitura({.Name = nome, .Field = campo, .Caption = rotulo, .Width = largura, .Beside = aoLado});
    };
    // Shorthand for a footer box. It has no field: AtualizarTotais fills it through the member
    // that Into sets.
    const auto total = [](const char* nome, const char* rotulo, const char* formato, bool aoLado, TKyEdit** membro) {
        return LinhaLeitura({.Name = nome,
                             .Caption = rotulo,
                             .Width = 12,
                             .Beside = aoLado,
                             .DataType = dtCurrency,
                             .DisplayFormat = formato,
                             .Into = membro});
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Dados principais.", .Rows = {
        leitura("edtId", "Id", "Id", 8, false),
        leitura("edtModelo", "Modelo", "Modelo", 8, true),
        leitura("edtSerie", "Serie", "Série", 6, true),
        leitura("edtNumero", "Numero", "Número", 10, true),
        leitura("edtDataVenda", "DataVenda", "Data da venda", 12, true),
        {.Kind = ckComboBox, .Name = "cbxTipoPassagem", .Field = "TipoPassagem", .Caption = "Tipo de passagem",
         .Width = 14, .Beside = true, .ReadOnly = true, .TabStop = false, .Items = {"Normal", "Requisitada"},
         .Style = csDropDownList},
        leitura("edtEmpresa_Codigo", "Empresa_Codigo", "Empresa", 8, false),
        leitura("edtEmpresa_Nome", "Empresa_Nome", nullptr, 0, true),
        leitura("edtAgencia_Codigo", "Agencia_Codigo", "Agência", 8, false),
        leitura("edtAgencia_Nome", "Agencia_Nome", nullptr, 0, true),
    }});
    // clang-format on
    navMestreNovo->setVisible(false);
    // The buttons for inserting, changing, saving and cancelling are hidden because the events
    // linked further down refuse an insert or edit of an RMD. Deleting stays available.
    navMestreAlterar->setVisible(false);
    navMestreSalvar->setVisible(false);
    navMestreCancelar->setVisible(false);
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    // The items follow the current RMD through RMD_Id.
    dsItem = CriarDetalhe("Item", dtsItem, QStringLiteral("RMD_Id"));
    dsItem->setRefreshType(rtAll);
    // A third level under the items, built by hand on the RMD's connection. It follows the current
    // item by matching the item's Id with RMDItem_Id.
    dsCancel = new TKyZDataSet(this);
    dsCancel->setObjectName(QStringLiteral("dsCancel"));
    dsCancel->setConnection(dsMestre->Connection());
    dsCancel->setIdField(QStringLiteral("Id"));
    dsCancel->setRefreshType(rtAll);
    dsCancel->setMasterSource(dtsItem);
    dsCancel->setMasterFields(QStringLiteral("Id"));
    dsCancel->setDetailFields(QStringLiteral("RMDItem_Id"));
    dtsCancel = new TKyDataSource(dsCancel, this);
    dtsCancel->setObjectName(QStringLiteral("dtsCancel"));

    // clang-format off
    pagItem = MontarPagina(this, {.Name = "pagItem", .Title = "Itens", .Subtitle = "Itens que compõem o RMD.",
        .Source = dtsItem, .Rows = {
            {.Kind = ckNavigator, .Name = "navItem", .Buttons = {nbsEdit, nbsPost, nbsCancel, nbsRefresh},
             .Into = &navItem},
            {.Kind = ckCheckBox, .Name = "chkMunicipal", .Caption = "Municipal", .Default = true,
             .Into = &chkMunicipal},
            {.Kind = ckCheckBox, .Name = "chkEstadual", .Caption = "Estadual", .Beside = true, .Default = true,
             .Into = &chkEstadual},
            {.Kind = ckCheckBox, .Name = "chkFederal", .Caption = "Federal", .Beside = true, .Default = true,
             .Into = &chkFederal},
            {.Kind = ckButton, .Name = "btnFiltrar", .Caption = "Filtrar", .Width = 10, .Beside = true,
             .OnChange = [this](QObject*) { btnFiltrarClick(); }},
            LinhaLeitura({.Name = "edtItemAgencia", .Field = "Agencia_Codigo", .Caption = "Agência", .Width = 8,
                          .Beside = true, .Source = dtsMestre}),
            LinhaLeitura({.Name = "edtItemDataVenda", .Field = "DataVenda", .Caption = "Data da venda", .Width = 12,
                          .Beside = true, .Source = dtsMestre}),
            LinhaLeitura({.Name = "edtItemTipoPassagem", .Field = "TipoPassagem", .Caption = "Tipo de passagem",
                          .Width = 12, .Beside = true, .Source = dtsMestre}),
            {.Kind = ckGrid, .Name = "grdItem", .Into = &grdItem},
            total("edtTotalNormal", "Normal", "#,##0", false, &edtTotalNormal),
            total("edtTotalCanceladas", "Canceladas", "#,##0", true, &edtTotalCanceladas),
            total("edtTotalValorContabil", "Valor contábil", "#,##0.00", true, &edtTotalValorContabil),
            total("edtTotalBase", "Base cálc.", "#,##0.00", true, &edtTotalBase),
            total("edtTotalICMS", "ICMS", "#,##0.00", true, &edtTotalICMS),
            total("edtTotalIsento", "Isento", "#,##0.00", true, &edtTotalIsento),
        }});
    // clang-format on
    grdItem->setExOptions(grdItem->ExOptions() >> dgAllowDelete >> dgAllowInsert);
    // Figures are right-aligned so that they can be compared by eye.
    for (TKyEdit* e :
         {edtTotalNormal, edtTotalCanceladas, edtTotalValorContabil, edtTotalBase, edtTotalICMS, edtTotalIsento})
        e->setAlignment(TAlignment::Right);
    // The items whose tickets are already in a passenger list, in red.
    grdItem->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        // The grid asks while it paints, when the row drawn need not be the current record; the
        // value is therefore read by drawn row and not from the field.
        if (dsItem->ViewValue(g.DrawnRow(), dsItem->FieldByName(QStringLiteral("EmListaPas"))).toInt() != 0)
            fonte = Qt::red;
    };
    grdItem->OnEditButtonClick = [this](TDBGrid&) {
        // The grid has one button event for all of its columns, so the column is checked first.
        if (BuscaNaColuna(*grdItem, "ValorBaseICMS"))
            ValorBaseICMSButtonClick();
    };

    // These commands go in the form's main menu; the ones that act on the selected item are in
    // popItem below.
    mniFiltroFacil = AdicionarComandoMenu(
        "mniFiltroFacil", "Filtro fácil", [this] { mniFiltroFacilClick(); }, Qt::Key_F8);
    mniAgenciasMovimentacao = AdicionarComandoMenu("mniAgenciasMovimentacao", "Agências com movimentação",
                                                   [this] { mniAgenciasMovimentacaoClick(); });
    mniGerarRmd = AdicionarComandoMenu(
        "mniGerarRmd", "Gerar RMD...", [this] { mniGerarRmdClick(); }, Qt::Key_F9);
    auto* relatorios = new QMenu(QStringLiteral("Relatórios"), popMestre);
    relatorios->setObjectName(QStringLiteral("mniRelatorios"));
    // Placed before the help separator, so the reports come ahead of the help entries.
    popMestre->insertMenu(mniSepAjuda, relatorios);
    mniEsteRmd = relatorios->addAction(QStringLiteral("Este RMD..."));
    mniEsteRmd->setObjectName(QStringLiteral("mniEsteRmd"));
    mniEsteRmd->setShortcut(QKeySequence(Qt::Key_F2));
    KyConnect(mniEsteRmd, &QAction::triggered, this, [this] { ImprimirEsteRmd(); });
    mniVariosRmd = relatorios->addAction(QStringLiteral("Vários RMDs..."));
    mniVariosRmd->setObjectName(QStringLiteral("mniVariosRmd"));
    mniVariosRmd->setShortcut(QKeySequence(Qt::Key_F3));
    KyConnect(mniVariosRmd, &QAction::triggered, this, [this] { mniVariosRmdClick(); });
    mniDemoVendaLinha = relatorios->addAction(QStringLiteral("Demonstrativo de vendas por linha"));
    mniDemoVendaLinha->setObjectName(QStringLiteral("mniDemoVendaPasRMDLinha"));
    KyConnect(mniDemoVendaLinha, &QAction::triggered, this, [] { ExibirDemoVendaPasRMDLinha(); });
    VincularServico<IDemoVendaPasRMDLinha>(mniDemoVendaLinha);

    // Built apart from the form's menu because some of its keys, such as F2, are used there too.
    popItem = new QMenu(this);
    popItem->setObjectName(QStringLiteral("popItem"));
    // Adds an item command with its shortcut limited to the widgets that own the action. Under Qt,
    // two actions with one key active in the same window are ambiguous and neither is triggered;
    // FormKeyDown picks the right one by page.
    const auto itemMenu = [this](QMenu* menu, const char* nome, const char* texto, const QKeySequence& atalho,
                                 std::function<void()> comando) {
        QAction* a = menu->addAction(QString::fromUtf8(texto));
        a->setObjectName(QLatin1String(nome));
        a->setShortcut(atalho);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        KyConnect(a, &QAction::triggered, this, std::move(comando));
        return a;
    };
    mniTarifas = itemMenu(popItem, "mniTarifas", "Tarifas", Qt::Key_F5, [this] { mniTarifasClick(); });
    mniPassagensCanceladas = itemMenu(popItem, "mniPassagensCanceladas", "Passagens canceladas", Qt::Key_F6,
                                      [this] { mniPassagensCanceladasClick(); });
    auto* relItem = popItem->addMenu(QStringLiteral("Relatórios"));
    mniItemEsteRmd = itemMenu(relItem, "mniItemEsteRmd", "Este RMD...", Qt::Key_F2, [this] { ImprimirEsteRmd(); });
    mniGerarListaPassageiros = itemMenu(popItem, "mniGerarListaPassageiros", "Gerar lista de passageiros",
                                        QKeySequence(), [this] { mniGerarListaPassageirosClick(); });
    TKywwNavButton* imprimir = navItem->AddButton(QStringLiteral("navItemImprimir"), QStringLiteral("Imprimir"));
    imprimir->OnClick = [this](QObject*) { ImprimirEsteRmd(); };
    TKywwNavButton* menu = navItem->AddButton(QStringLiteral("navItemMenu"), QStringLiteral("Menu"));
    // The menu's top right corner at the button's bottom right one.
    menu->OnClick = [this, menu](QObject*) {
        // popup takes the menu's top left corner, so the menu's width is subtracted from the
        // button's right edge.
        const QPoint canto = menu->mapToGlobal(QPoint(menu->width(), menu->height()));
        popItem->popup(canto - QPoint(popItem->sizeHint().width(), 0));
    };

    // An RMD comes only from its generation, and its items and cancelled numbers go only with it.
    FEventos.Ligar(dsMestre, &DataSet::BeforeInsert, [](DataSet&) { throw EAbort(); });
    // EAbort is the silent exception: the operation stops without an error message.
    FEventos.Ligar(dsMestre, &DataSet::BeforeEdit, [](DataSet&) { throw EAbort(); });
    FEventos.Ligar(dsItem, &DataSet::BeforeInsert, [](DataSet&) { throw EAbort(); });
    FEventos.Ligar(dsItem, &DataSet::BeforeDelete, [](DataSet&) { throw EAbort(); });
    FEventos.Ligar(dsCancel, &DataSet::BeforeInsert, [](DataSet&) { throw EAbort(); });
    // Cancelled numbers can therefore be changed but not added or removed through this data set.
    FEventos.Ligar(dsCancel, &DataSet::BeforeDelete, [](DataSet&) { throw EAbort(); });
    // The items and their cancelled numbers go in the RMD's own delete transaction, the RMD locked.
    FEventos.Ligar(dsMestre->BeforeUpdate, [this](DataSet&, TUpdateKind kind) {
        // The handler sees every kind of update, but the children go just for a delete. They must
        // be removed before the RMD row, on the same connection, so that a failure undoes both.
        if (kind == ukDelete)
            ExcluirItensRmd(*dsMestre->Connection(), dsMestre->FieldByName(QStringLiteral("Id")).AsInteger());
    });
    // An exception in the handler stops the post, which is how a bad range is refused.
    FEventos.Ligar(dsItem, &DataSet::BeforePost, [this](DataSet&) { dsItemBeforePost(); });
    // The pick list and the button are set again at each opening, and the footer is summed for the
    // RMD now shown.
    FEventos.Ligar(dsItem, &DataSet::AfterOpen, [this](DataSet&) {
        grdItem->SetPickList(QStringLiteral("TipoLinha"),
                             {QStringLiteral("Municipal"), QStringLiteral("Estadual"), QStringLiteral("Federal")});
        grdItem->SetButtonStyle(QStringLiteral("ValorBaseICMS"), cbsEllipsis);
        AtualizarTotais();
    });
    // The close is included because the footer has to be emptied when there are no items to sum.
    for (auto evento : {&DataSet::AfterClose, &DataSet::AfterPost, &DataSet::AfterDelete})
        FEventos.Ligar(dsItem, evento, [this](DataSet&) { AtualizarTotais(); });
    FEventos.Ligar(dsItem, &DataSet::AfterCancel, [this](DataSet&) { HabilitarCanceladas(); });
    // The state changes on opening, closing, editing and posting, so one link keeps the menu
    // command and the tab option in step with it.
    FEventos.Conectar(dtsItem, &DataSource::stateChange, this, [this] {
        HabilitarCanceladas();
        // dgTabs is on during an edit and off while browsing.
        grdItem->SetOption(dgTabs, dsItem->IsEditing());
    });
    // Recomputed from the row's own fields, so the figures follow an edit before it is saved. With
    // value 100.00, base 80.00, rate 12 and 8 normal tickets: ICMS 9.60, exempt 20.00, average
    // 12.50.
    FEventos.Ligar(dsItem, &DataSet::OnCalcFields, [this](DataSet&) {
        const Currency valor = dsItem->FieldByName(QStringLiteral("ValorContabil")).AsCurrency();
        const Currency base = dsItem->FieldByName(QStringLiteral("ValorBaseICMS")).AsCurrency();
        const Currency aliquota = dsItem->FieldByName(QStringLiteral("AliquotaICMS")).AsCurrency();
        const qint64 normal = dsItem->FieldByName(QStringLiteral("QtdNormal")).AsInt64();
        // The tax is also an amount times a percentage over 100, so the routine for the base gives
        // it with the same rounding to cents.
        dsItem->FieldByName(QStringLiteral("ValorICMS")).setAsCurrency(BaseIcmsRmd(base, aliquota));
        dsItem->FieldByName(QStringLiteral("ValorIsento")).setAsCurrency(valor - base);
        // Dividing the raw integer drops what is left below Currency's smallest unit. An item
        // whose numbers are all cancelled has a count of 0 and gets an average of 0 instead of a
        // division by zero.
        dsItem->FieldByName(QStringLiteral("TarifaMedia"))
            .setAsCurrency(normal == 0 ? Currency() : Currency::fromRaw(valor.raw() / normal));
    });
}

// The pages are linked to their data sets before Preparar opens the RMD set.
void TFRmd::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    // The items page also opens and closes its data set, whereas the main page just posts, its set
    // being opened by Preparar.
    FPageLinks->Add(pagItem, {dsItem}, {paOpen, paClose, paPost});
    Preparar();
}

// Describes the three data sets, then opens the RMD set alone. The base class has to prepare
// first.
void TFRmd::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // The flags of a stored, editable field: written on insert and on change, and kept in the
    // history.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "RMD",
        .Joins = "LEFT JOIN (SELECT Pessoa.Id, Pessoa.NomeUsual, PessoaEmpresa.Codigo FROM Pessoa"
                 " JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id) Empresa"
                 " ON Empresa.Id = RMD.Pessoa_Id_Empresa"
                 " LEFT JOIN Seccionamento Agencia ON Agencia.Id = RMD.Seccionamento_Id_Agencia",
        .Filter = "RMD.Id IS NULL", .Order = "RMD.Id"}, {
        {.FieldName = "Id", .Origin = "RMD.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Modelo", .Origin = "RMD.Modelo", .DataType = ftString, .Flags = editado},
        {.FieldName = "Serie", .Origin = "RMD.Serie", .DataType = ftString, .DisplayLabel = "Série", .Flags = editado},
        {.FieldName = "Numero", .Origin = "RMD.Numero", .DataType = ftString, .DisplayLabel = "Número",
         .Flags = editado | ffRequired},
        {.FieldName = "DataVenda", .Origin = "RMD.DataVenda", .DataType = ftDate, .DisplayLabel = "Data da venda",
         .Flags = editado | ffRequired},
        {.FieldName = "TipoPassagem", .Origin = "RMD.TipoPassagem", .DataType = ftString,
         .DisplayLabel = "Tipo de passagem", .Flags = editado | ffRequired},
        {.FieldName = "Empresa_Id", .Origin = "RMD.Pessoa_Id_Empresa", .DataType = ftInteger,
         .Flags = editado | ffHide},
        {.FieldName = "Empresa_Codigo", .Origin = "Empresa.Codigo", .DataType = ftString,
         .DisplayLabel = "Código da empresa", .Flags = ffRequired},
        {.FieldName = "Empresa_Nome", .Origin = "Empresa.NomeUsual", .DataType = ftString,
         .DisplayLabel = "Nome da empresa", .Flags = ffReadOnly},
        {.FieldName = "Agencia_Id", .Origin = "RMD.Seccionamento_Id_Agencia", .DataType = ftInteger,
         .Flags = editado | ffHide},
        {.FieldName = "Agencia_Codigo", .Origin = "Agencia.Codigo", .DataType = ftString,
         .DisplayLabel = "Código da agência", .Flags = ffRequired},
        {.FieldName = "Agencia_Nome", .Origin = "Agencia.Nome", .DataType = ftString,
         .DisplayLabel = "Nome da agência", .Flags = ffReadOnly},
    });
    // Columns come from three places. Stored ones carry the edit flags; the quantities, the base
    // and EmListaPas are expressions of the database; those flagged ffCalc are filled by
    // OnCalcFields. The base is not stored: it derives from the value and PercBaseICMS, so a
    // change of the base has to be saved as a percentage.
    dsItem->Metadata().Describe({.TableName = "RMDItem", .Order = "TipoLinha, Modelo, Serie, NumeroInicial"}, {
        {.FieldName = "Id", .Origin = "RMDItem.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "RMD_Id", .Origin = "RMDItem.RMD_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "TipoLinha", .Origin = "RMDItem.TipoLinha", .DataType = ftString, .DisplayLabel = "Tipo linha",
         .DisplayWidth = 12, .Flags = editado | ffRequired,
         .OnSetText = [this](Field& f, const QString& t) { TipoLinhaSetText(f, t); }},
        {.FieldName = "Modelo", .Origin = "RMDItem.Modelo", .DataType = ftString, .DisplayWidth = 5,
         .Flags = editado | ffReadOnly | ffRequired},
        {.FieldName = "Serie", .Origin = "RMDItem.Serie", .DataType = ftString, .DisplayLabel = "Série",
         .Flags = editado | ffReadOnly | ffRequired},
        {.FieldName = "NumeroInicial", .Origin = "RMDItem.NumeroInicial", .DataType = ftString,
         .DisplayLabel = "Nº inicial", .Flags = editado | ffReadOnly | ffRequired,
         .OnSetText = [this](Field& f, const QString& t) { NumeroSetText(f, t); }},
        {.FieldName = "NumeroFinal", .Origin = "RMDItem.NumeroFinal", .DataType = ftString,
         .DisplayLabel = "Nº final", .Flags = editado | ffReadOnly | ffRequired,
         .OnSetText = [this](Field& f, const QString& t) { NumeroSetText(f, t); }},
        {.FieldName = "QtdNormal", .Origin = SQtdNormal, .DataType = ftInteger, .DisplayLabel = "Normal",
         .DisplayWidth = 6, .Flags = ffReadOnly},
        {.FieldName = "QtdCancel", .Origin = SQtdCancel, .DataType = ftInteger, .DisplayLabel = "Canc.",
         .DisplayWidth = 6, .Flags = ffReadOnly},
        {.FieldName = "ValorContabil", .Origin = "RMDItem.ValorContabil", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00", .DisplayLabel = "Valor contábil", .DisplayWidth = 8, 
         .Flags = editado | ffRequired,
         .OnSetText = [this](Field&, const QString& t) { ValorContabilSetText(t); }},
        {.FieldName = "TarifaMedia", .DataType = ftCurrency, .DisplayFormat = "#,##0.00", .DisplayLabel = "Média", .DisplayWidth = 6,
          .Flags = ffReadOnly | ffCalc},
        {.FieldName = "PercBaseICMS", .Origin = "RMDItem.PercBaseICMS", .DataType = ftCurrency,
         .Flags = editado | ffHide},
        {.FieldName = "ValorBaseICMS", .Origin = "ROUND(RMDItem.ValorContabil * RMDItem.PercBaseICMS / 100, 2)",
         .DataType = ftCurrency, .DisplayFormat = "#,##0.00", .DisplayLabel = "Base cálc.", .DisplayWidth = 8, 
         .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& t) { ValorBaseICMSSetText(t); }},
        {.FieldName = "AliquotaICMS", .Origin = "RMDItem.AliquotaICMS", .DataType = ftCurrency,
         .DisplayFormat = "#,##0%", .DisplayLabel = "Alíq.", .DisplayWidth = 6,  .Flags = editado | ffRequired,
         .OnSetText = [](Field& f, const QString& t) {
             // Handled before lerValor, which takes blank text for an invalid amount. The field is
             // required, so the post still needs a rate.
             if (t.trimmed().isEmpty()) {
                 f.Clear();
                 return;
             }
             const Currency v = lerValor(t, f.DisplayLabel());
             // Tighter than the limit in lerValor: a rate goes up to 99.99, so 100 is refused with
             // the same message.
             if (v > *Currency::parse(std::string_view("99.99")))
                 RaiseErrorFmt(SValorInvalido, {f.DisplayLabel()});
             f.setAsCurrency(v);
         }},
        {.FieldName = "ValorICMS", .DataType = ftCurrency, .DisplayFormat = "#,##0.00", .DisplayLabel = "ICMS", .DisplayWidth = 8,
          .Flags = ffReadOnly | ffCalc},
        {.FieldName = "EmListaPas", .Origin = SEmListaPasRmd, .DataType = ftSmallint, .Flags = ffReadOnly | ffHide},
        {.FieldName = "ValorIsento", .DataType = ftCurrency, .DisplayFormat = "#,##0.00", .DisplayLabel = "Isento", .DisplayWidth = 8,
          .Flags = ffReadOnly | ffCalc},
    });
    // RMDItem_Id is written on insert and closed to editing, which ties a cancelled number to its
    // item.
    dsCancel->Metadata().Describe({.TableName = "RMDCancel", .Order = "RMDCancel.Numero"}, {
        {.FieldName = "Id", .Origin = "RMDCancel.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "RMDItem_Id", .Origin = "RMDCancel.RMDItem_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Numero", .Origin = "RMDCancel.Numero", .DataType = ftString,
         .DisplayLabel = "Número do bilhete", .Flags = editado | ffRequired},
    });
    // clang-format on
    dsMestre->Open();
}

void TFRmd::HabilitarPaginas()
{
    TFBaseAssDBMap::HabilitarPaginas();
}

void TFRmd::AssistenteActivePageChanged()
{
    TFBaseAssDBMap::AssistenteActivePageChanged();
    // The rest concerns the items page.
    if (Assistente->activePage() != pagItem)
        return;
    // The boxes start ticked again whenever the items page is entered.
    for (TKyCheckBox* c : {chkMunicipal, chkEstadual, chkFederal})
        c->setChecked(true);
    grdItem->setFocus();
}

// Sends a key to the command of the visible page, because F2 belongs to an action on both. The
// base class goes first and sets Key to 0 when it has used the key.
void TFRmd::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    TFBaseAssDBMap::FormKeyDown(Key, Shift);
    if (Key == 0)
        return;
    // Key and modifiers are joined in one sequence, so Shift+F2 does not match F2.
    const QKeySequence tecla(Key | int(Shift));
    const bool itens = Assistente->activePage() == pagItem;
    // Just the commands whose key depends on the page are listed here.
    const std::vector<QAction*> acoes = itens
                                            ? std::vector<QAction*>{mniTarifas, mniPassagensCanceladas, mniItemEsteRmd}
                                            : std::vector<QAction*>{mniEsteRmd, mniVariosRmd};
    for (QAction* a : acoes)
        if (a->isEnabled() && a->shortcut() == tecla) {
            // Cleared before the command runs, because it may open a dialog and return much later;
            // the key must already count as used.
            Key = 0;
            a->trigger();
            return;
        }
}

// The id of the RMD on screen, or 0 when there is none; callers test for 0 before they query or
// print.
int TFRmd::rmdAtual() const
{
    if (!dsMestre->Active() || dsMestre->IsEmpty())
        return 0;
    return dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
}

// The names are the values stored in TipoLinha, so they can go into a filter unchanged. No box
// ticked gives an empty list, which the filter and the totals take as no restriction.
QStringList TFRmd::TiposMarcados() const
{
    QStringList tipos;
    if (chkMunicipal->isChecked())
        tipos << QStringLiteral("Municipal");
    if (chkEstadual->isChecked())
        tipos << QStringLiteral("Estadual");
    if (chkFederal->isChecked())
        tipos << QStringLiteral("Federal");
    return tipos;
}

void TFRmd::btnFiltrarClick()
{
    // The applied types are kept because the boxes can be ticked afterwards without pressing the
    // button; the passenger lists must match the items filtered, not the boxes.
    FTiposFiltrados = TiposMarcados();
    Filtrar(dsItem, FiltroTiposLinhaRmd(FTiposFiltrados));
    AtualizarTotais();
}

// The sums come from TotaisRmd over the connection and not from the grid rows, so an item still
// being edited counts with its saved values.
void TFRmd::AtualizarTotais()
{
    const std::array<TKyEdit*, 6> campos{edtTotalNormal, edtTotalCanceladas, edtTotalValorContabil,
                                         edtTotalBase,   edtTotalICMS,       edtTotalIsento};
    // Empties the boxes instead of showing zeros, so that no RMD looks different from an RMD
    // without movement.
    if (!dsItem->Active() || rmdAtual() == 0) {
        for (TKyEdit* e : campos)
            e->setText(QString());
        return;
    }
    const TTotaisRmd t = TotaisRmd(*dsMestre->Connection(), rmdAtual(), TiposMarcados());
    // Quantities are whole numbers, so they are written as formatted text; the amounts go in as
    // Currency.
    edtTotalNormal->setText(FormatFloat(QStringLiteral("#,##0"), double(t.QtdNormal)));
    edtTotalCanceladas->setText(FormatFloat(QStringLiteral("#,##0"), double(t.QtdCancel)));
    edtTotalValorContabil->setAsCurrency(t.ValorContabil);
    edtTotalBase->setAsCurrency(t.ValorBaseICMS);
    edtTotalICMS->setAsCurrency(t.ValorICMS);
    edtTotalIsento->setAsCurrency(t.ValorIsento);
}

// The cancelled tickets hang on an item, so the command needs one to be selected.
void TFRmd::HabilitarCanceladas()
{
    mniPassagensCanceladas->setEnabled(dsItem->Active() && !dsItem->IsEmpty());
}

void TFRmd::TipoLinhaSetText(Field& Campo, const QString& Texto)
{
    // An unknown type raises the error inside the call, before the field is touched.
    const QString v = TipoLinhaRmd(Texto, Campo.DisplayLabel());
    // Clearing leaves the field without a value, so that the required check catches it.
    if (v.isEmpty())
        Campo.Clear();
    else
        Campo.setAsString(v);
}

// Shared by the first and the final number. Typing "123" stores "0000000123", and this fixed width
// makes text order agree with number order.
void TFRmd::NumeroSetText(Field& Campo, const QString& Texto)
{
    const QString v = NumeroItemRmd(Texto);
    if (v.isEmpty())
        Campo.Clear();
    else
        Campo.setAsString(v);
}

// Changing the value keeps the percentage and moves the base: 200.00 at 80% gives a base of
// 160.00.
void TFRmd::ValorContabilSetText(const QString& Texto)
{
    Field& valor = dsItem->FieldByName(QStringLiteral("ValorContabil"));
    // Clearing the value leaves the percentage and the base untouched.
    if (Texto.trimmed().isEmpty()) {
        valor.Clear();
        return;
    }
    const TBaseRmd b = ValorContabilDigitado(lerValor(Texto, valor.DisplayLabel()),
                                             dsItem->FieldByName(QStringLiteral("PercBaseICMS")).AsCurrency());
    valor.setAsCurrency(b.Valor);
    dsItem->FieldByName(QStringLiteral("PercBaseICMS")).setAsCurrency(b.Percentual);
    // The base is an expression evaluated by the database on reading, so it is set here for the
    // row to show the new figure before it is saved.
    dsItem->ForceValue(QStringLiteral("ValorBaseICMS"), Variant(b.Base));
}

// The reverse of the value's setter: the value stays and the percentage follows the base. With a
// value of 300.00, a typed 100.00 gives 33.33%, and that percentage yields 99.99, which is what
// the field then shows. The typed base can thus shift slightly, but it agrees with what the
// database will compute from the stored percentage.
void TFRmd::ValorBaseICMSSetText(const QString& Texto)
{
    Field& base = dsItem->FieldByName(QStringLiteral("ValorBaseICMS"));
    if (Texto.trimmed().isEmpty()) {
        base.Clear();
        return;
    }
    const TBaseRmd b = BaseIcmsDigitada(dsItem->FieldByName(QStringLiteral("ValorContabil")).AsCurrency(),
                                        lerValor(Texto, base.DisplayLabel()), base.DisplayLabel());
    // The percentage is the part that gets saved; the base below is for display until the row is
    // read again.
    dsItem->FieldByName(QStringLiteral("PercBaseICMS")).setAsCurrency(b.Percentual);
    base.setAsCurrency(b.Base);
}

// Sets the base by percentage instead of by amount. The dialog starts from the current percentage,
// accepts 0 to 100 and returns its answer in the same variable.
void TFRmd::ValorBaseICMSButtonClick()
{
    Currency perc = dsItem->FieldByName(QStringLiteral("PercBaseICMS")).AsCurrency();
    if (!TKyFloatDlg::ClassExecute(QStringLiteral("Base de cálculo do ICMS"), QStringLiteral("Porcentagem"), Currency(),
                                   *Currency::parse(std::string_view("100")), perc))
        return;
    // Begun after the dialog, so cancelling it does not leave the row in edit.
    if (!dsItem->IsEditing())
        dsItem->Edit();
    // The value is passed just to get the base from the new percentage and is not written back.
    const TBaseRmd b = ValorContabilDigitado(dsItem->FieldByName(QStringLiteral("ValorContabil")).AsCurrency(), perc);
    dsItem->FieldByName(QStringLiteral("PercBaseICMS")).setAsCurrency(b.Percentual);
    dsItem->ForceValue(QStringLiteral("ValorBaseICMS"), Variant(b.Base));
}

// The last step before an item is saved; an exception from the range check keeps the row in edit
// with what was typed.
void TFRmd::dsItemBeforePost()
{
    // RMD_Id is a hidden read-only field, so the link to the current RMD is forced here and not
    // left to the user.
    dsItem->ForceValue(QStringLiteral("RMD_Id"), Variant(rmdAtual()));
    // The item's own Id goes along so that its saved range is not taken for an overlap with
    // itself.
    VerificarFaixaRmd(*dsMestre->Connection(), rmdAtual(), dsItem->FieldByName(QStringLiteral("Id")).AsInteger(),
                      dsItem->FieldByName(QStringLiteral("Modelo")).AsString(),
                      dsItem->FieldByName(QStringLiteral("Serie")).AsString(),
                      dsItem->FieldByName(QStringLiteral("NumeroInicial")).AsString(),
                      dsItem->FieldByName(QStringLiteral("NumeroFinal")).AsString());
}

// Serves three places: the form's menu, the item menu and the navigator's print button. It asks
// for one line type and prints the current RMD for it.
void TFRmd::ImprimirEsteRmd()
{
    if (rmdAtual() == 0)
        RaiseError(SMsgNenhumRegistro);
    // The index of the chosen option, in the order of the captions below; 0 preselects Municipal.
    int tipo = 0;
    if (!TKyRadioDlg::ClassExecute(
            QStringLiteral("Tipo de linha"),
            {QStringLiteral("&Municipal"), QStringLiteral("&Estadual"), QStringLiteral("&Federal")}, tipo))
        return;
    TRelRmd opcoes;
    opcoes.Id = rmdAtual();
    // The radio index sets exactly one of the three flags.
    opcoes.Municipal = tipo == 0;
    opcoes.Estadual = tipo == 1;
    opcoes.Federal = tipo == 2;
    ImprimirRmd(opcoes);
}

// Both print commands end here. The report is first written in full to a text job and then shown
// in a preview; questions that come up on the way are put through callbacks.
void TFRmd::ImprimirRmd(const TRelRmd& Opcoes)
{
    // Declared outside the block so that it outlives the wait window, which closes before the
    // preview opens.
    TextJob job;
    {
        TKyWaitDlg espera;
        espera.setShowCancel(true);
        espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
        TPerguntasRmd perguntas;
        // The questions come with the wait window hidden, which would keep them disabled.
        perguntas.Numeros = [&espera] {
            espera.setVisible(false);
            QString numeros;
            // A cancelled question gives an empty text, whatever had been typed.
            if (!TKyEditDlg::ClassExecute(QStringLiteral("Números de RMD:"), QStringLiteral("RMD nº"), numeros))
                numeros.clear();
            espera.setVisible(true);
            return numeros;
        };
        perguntas.ImprimeTotais = [&espera] {
            espera.setVisible(false);
            return ConfirmMsg(QStringLiteral("Imprime totais?"));
        };
        // Asked repeatedly by the report; pressing Cancel in the wait window makes the answer
        // false.
        perguntas.Continuar = [&espera] {
            espera.Update(false);
            return !espera.Canceled();
        };
        // The leading :: reaches the free function, which this method of the same name would
        // otherwise hide. False means that there is nothing to preview, and the return also closes
        // the wait window.
        if (!::ImprimirRmd(*dsMestre->Connection(), Opcoes, job, perguntas))
            return;
    }
    TextPreviewOptions preview;
    preview.caption = QStringLiteral("RMD - Resumo do Movimento Diário");
    preview.setupCaption = QStringLiteral("Configurar impressora");
    ShowTextJobPreview(job, preview, this);
}

void TFRmd::mniFiltroFacilClick()
{
    // The current filter stays in place when the dialog is cancelled.
    QString filtro;
    if (FiltroRmdDlg(filtro))
        Filtrar(dsMestre, filtro);
}

void TFRmd::mniVariosRmdClick()
{
    // The dialog fills in the options; the printing itself is the same as for a single RMD.
    TRelRmd opcoes;
    if (RelRmdDlg(opcoes))
        ImprimirRmd(opcoes);
}

// Asks for the options, generates, then shows the result by filtering the RMD set. An exception in
// the generation leaves before the filter, so the screen keeps what it had.
void TFRmd::mniGerarRmdClick()
{
    TGerarRmd opcoes;
    if (!GerarRmdDlg(opcoes))
        return;
    {
        TKyWaitDlg espera;
        espera.setShowCancel(true);
        espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
        // The window takes a cancel every so many tickets: a month of an agency is tens of thousands.
        int passos = 0;
        GerarRmd(
            DM->Connection, opcoes,
            [&] {
                // The window is updated at ticket 256, 512 and so on, which keeps its cost small
                // beside the work. The answer is true each time, so a stop is not signalled
                // through it.
                if (++passos % 256 == 0)
                    espera.Update(true);
                return true;
            },
            [&] {
                // Called when the reading is over and the processing starts, to change the
                // message.
                espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
                espera.Update(true);
            });
    }
    // Placed after the block so that the wait window is gone before the RMDs are reloaded.
    Filtrar(dsMestre, FiltroGeracaoRmd(DM->Connection, opcoes));
}

// Shows the fares in force today, not those of the RMD's sale date.
void TFRmd::mniTarifasClick()
{
    if (rmdAtual() == 0)
        RaiseError(SMsgNenhumRegistro);
    auto q =
        AbrirTarifasAgencia(DM->ConnectionLeitura, dsMestre->FieldByName(QStringLiteral("Agencia_Codigo")).AsString(),
                            QDate::currentDate());
    // The dialog gets a plain pointer; q keeps ownership and closes the query when the method
    // returns.
    ConsultaDlg(q.get(), 640, 420, QStringLiteral("Tarifas"),
                QStringLiteral("Tarifas em vigor da agência ")
                    + dsMestre->FieldByName(QStringLiteral("Agencia_Nome")).AsString());
}

// Does not depend on the current RMD. Company, state and period are asked in turn, and cancelling
// one of them ends the command before the query is run.
void TFRmd::mniAgenciasMovimentacaoClick()
{
    TEmpresa empresa;
    if (!GetBusca().Empresa(empresa, false))
        return;
    TUF uf;
    if (!GetBusca().UF(uf))
        return;
    TDateTime de, ate;
    if (!TKyDateRangeDlg::ClassExecute(de, ate))
        return;
    // Raises the "no record" error itself, so the dialog below opens with at least one agency.
    auto q = AbrirAgenciasComMovimento(DM->ConnectionLeitura, empresa.Codigo, uf.Sigla, de.toQDate(), ate.toQDate());
    ConsultaDlg(q.get(), 640, 420, QStringLiteral("Agências com movimentação"),
                QStringLiteral("Agências que emitiram passagens no período."));
}

void TFRmd::mniPassagensCanceladasClick()
{
    if (!dsItem->Active() || dsItem->IsEmpty())
        return;
    // Saves a pending edit first, so that the cancelled numbers are shown for the item as stored.
    // If the range check refuses it, the exception ends the command here.
    if (dsItem->IsEditing())
        dsItem->Post();
    // Closed and opened again to read the numbers of the item now selected.
    dsCancel->Close();
    dsCancel->Open();
    // Closes the set on leaving, also by an exception. It is declared before the dialog is called,
    // so the dialog is already gone when it runs.
    auto fechar = qScopeGuard([this] { dsCancel->Close(); });
    RmdCancelDlg(*dsCancel);
}

// Load, look over, confirm and write, in that order. Nothing is written until the confirmation, so
// leaving earlier changes no list.
void TFRmd::mniGerarListaPassageirosClick()
{
    if (rmdAtual() == 0)
        RaiseError(SMsgNenhumRegistro);
    // The load reads the ranges from the database, so an edit still pending would be left out.
    if (dsItem->IsEditing())
        dsItem->Post();
    // The two sets live for the whole method, because the dialog shows both and the write then
    // walks the considered one.
    TKyClientDataSet consideradas, ignoradas;
    {
        TKyWaitDlg espera;
        espera.setShowCancel(true);
        espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
        // Uses the types of the last applied filter and not the current state of the boxes.
        CarregarPassagensLista(DM->Connection, rmdAtual(), FTiposFiltrados, consideradas, ignoradas, [&espera] {
            espera.Update(true);
            return true;
        });
    }
    // An RMD whose tickets were all ignored still goes on to the dialog, which shows them.
    if (consideradas.IsEmpty() && ignoradas.IsEmpty())
        RaiseError(SMsgNenhumRegistro);
    if (!ConsGeracaoListaPasssageiroDlg(consideradas, ignoradas))
        return;
    // No is the default button, so pressing Enter by habit does not generate the lists.
    if (MessageDlgDef(QStringLiteral("Confirma a geração das listas de passageiros?"), mtConfirmation, {mbYes, mbNo},
                      mbNo)
        != mrYes)
        return;
    // The lock and the test for tickets already listed happen inside this call, so running the
    // command twice does not repeat a departure.
    GravarListasPassageiros(DM->Connection, rmdAtual(), consideradas);
    // The items now listed turn red.
    dsItem->Refresh();
}

void TFRmd::navMestreLocalizarClick()
{
    TRMD r;
    // The picked id is a number, so it can be put in the filter text without quoting. Cancelling
    // the search keeps the current filter.
    if (GetBusca().RMD(r))
        Filtrar(dsMestre, QStringLiteral("RMD.Id = ") + QString::number(r.Id));
}

// Opens the screen without an owner and returns the form.
TFRmd* ExibirRmd()
{
    return ShowForm<TFRmd>(nullptr);
}

// A read-only view of one item's cancelled numbers. It creates its own data source but receives
// the data set from the caller, through Ligar.
TFRmdCancel::TFRmdCancel(QWidget* AOwner) : TFBaseAss(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRmdCancel"));
    setWindowTitle(QStringLiteral("Passagens canceladas"));
    setBorderStyle(bsDialog);
    resize(420, 380);
    // Created without a data set so that the page can be built on it; Ligar supplies one later.
    dtsCancel = new TKyDataSource(nullptr, this);
    dtsCancel->setObjectName(QStringLiteral("dtsCancel"));
    // Together with the read-only grid, this keeps a keystroke from putting the caller's data set
    // in edit.
    dtsCancel->setAutoEdit(false);
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Passagens canceladas",
                        .Subtitle = "Passagens canceladas no intervalo do item selecionado.",
                        .VisibleButtons = {K::Cancel},
                        .EnabledButtons = {K::Cancel},
                        .Source = dtsCancel,
                        .Rows = {{.Kind = ckGrid, .Name = "grdCancel", .Into = &grdCancel}}});
    // The Cancel button is the one button shown and there is nothing to cancel, so it is captioned
    // as Close.
    Assistente->button(K::Cancel)->setText(QStringLiteral("&Fechar"));
    grdCancel->setReadOnly(true);
    grdCancel->setExOptions(grdCancel->ExOptions() << dgCurrentRowColor << dgZebraColor >> dgAllowInsert
                            >> dgAllowDelete);
}

// Must be called before the dialog is shown. The data set is not owned and has to stay alive while
// the dialog is open.
void TFRmdCancel::Ligar(TKyZDataSet& Dados)
{
    dtsCancel->setDataSet(&Dados);
}

void TFRmdCancel::FormCloseQuery(bool& CanClose)
{
    // The base class may refuse the close, in which case the data set is not checked.
    TFBaseAss::FormCloseQuery(CanClose);
    // The data set is tested as well, because the dialog can exist before Ligar has given it one.
    if (CanClose && dtsCancel->DataSet())
        VerificarSalvar({dtsCancel->DataSet()});
}

// Runs the dialog over a data set that the caller has opened and will close. The form is destroyed
// on return, so its data source no longer points at the set by then.
void RmdCancelDlg(TKyZDataSet& Dados)
{
    std::unique_ptr<TFRmdCancel> dlg(CreateForm<TFRmdCancel>());
    dlg->Ligar(Dados);
    dlg->ShowModal();
}
