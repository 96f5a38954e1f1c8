/*
 * Runs the screen where RMDs are typed by hand: a master record in RMDTmp and, on a second page,
 * its ticket number ranges in RMDTmpItem. The constructor builds the pages, menus and dataset
 * handlers; FormCreate then links pages to datasets and calls Preparar, which describes the fields
 * and opens the master. The handlers compute the derived fields and complete each range before it
 * is posted. The menu commands show the history, print one or several RMDs and import them, and
 * the search and the import both end by putting a new filter on the master.
 */
#include "uRmdTmp.h"

#include "DataModule.h"
#include "DigitacaoRmd.h"
#include "Exception.h"
#include "ImportacaoRmd.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KyQuery.h"
#include "KyZQuery.h"
#include "uBusca.h"
#include "uConsultaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uRSClientZeos.h"
#include "uRmdDlg.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

namespace rmdTmpTela {

// Used both when no RMD is current and when the current one has no history.
const QString SNenhumRegistroTmp = QStringLiteral("Nenhum registro encontrado.");

// Model and series are kept in upper case; empty clears.
void maiusculas(Field& f, const QString& t)
{
    // Blank text becomes null and not an empty string. Other text is trimmed first, so " d1 " is
    // kept as "D1".
    if (t.trimmed().isEmpty())
        f.Clear();
    else
        f.setAsString(t.trimmed().toUpper());
}

} // namespace rmdTmpTela

using namespace rmdTmpTela;

// The handlers attached here find their fields by name each time they run, so the names must match
// those that Preparar gives in the metadata.
TFRmdTmp::TFRmdTmp(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FRmdTmp"));
    setWindowTitle(QStringLiteral("Digitação de RMD"));
    setMinimumSize(720, 500);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Subtitle = "Informe os dados principais do RMD",
        .Rows = {
            LinhaLeitura({.Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8}),
            {.Kind = ckComboEdit, .Name = "edtAgencia_Codigo", .Field = "Agencia_Codigo", .Caption = "Agência",
             .Width = 8, .OnButtonClick = EventoDe(this, &TFRmdTmp::edtAgencia_CodigoButtonClick)},
            LinhaLeitura({.Name = "edtAgencia_Nome", .Field = "Agencia_Nome", .Beside = true}),
            {.Kind = ckComboBox, .Name = "cbxTipoLinha", .Field = "TipoLinha", .Caption = "Tipo", .Width = 12,
             .Beside = true, .Items = {"Municipal", "Estadual", "Federal"}, .Style = csDropDownList},
            {.Kind = ckComboEdit, .Name = "edtEmpresa_Codigo", .Field = "Empresa_Codigo", .Caption = "Empresa",
             .Width = 8, .OnButtonClick = EventoDe(this, &TFRmdTmp::edtEmpresa_CodigoButtonClick)},
            LinhaLeitura({.Name = "edtEmpresa_Nome", .Field = "Empresa_Nome", .Beside = true}),
            {.Kind = ckEdit, .Name = "edtNumero", .Field = "Numero", .Caption = "Numero", .Width = 20},
            {.Kind = ckDatePicker, .Name = "edtDataEmissao", .Field = "DataEmissao", .Caption = "Data emissão",
             .Width = 12, .Beside = true},
            {.Kind = ckEdit, .Name = "edtValorContabil", .Field = "ValorContabil", .Caption = "Valor contábil",
             .Width = 14},
            {.Kind = ckEdit, .Name = "edtBaseCalculo", .Field = "BaseCalculo", .Caption = "Base de cálculo",
             .Width = 14, .Beside = true},
            {.Kind = ckEdit, .Name = "edtAliquota", .Field = "Aliquota", .Caption = "Alíquota", .Width = 8,
             .Beside = true},
            LinhaLeitura({.Name = "edtICMS", .Field = "ICMS", .Caption = "ICMS", .Width = 14, .Beside = true}),
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) {
        // A cancelled search leaves the present filter alone. A chosen RMD replaces it with a
        // condition on that single Id.
        TRMDTmp r;
        if (GetBusca().RMDTmp(r))
            Filtrar(dsMestre, QStringLiteral("RMDTmp.Id = ") + QString::number(r.Id));
    };

    // Created before the items page, which takes dtsItem as its source, and before the handlers
    // below that attach to dsItem. RMDTmp_Id ties each range to its RMD.
    dsItem = CriarDetalhe("Item", dtsItem, QStringLiteral("RMDTmp_Id"));
    // clang-format off
    pagItem = MontarPagina(this, {.Name = "pagItem", .Title = "Itens", .Subtitle = "Informe os dados das passagens do RMD",
        .Source = dtsItem, .Rows = {
            {.Kind = ckNavigator, .Name = "navItem",
             .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}, .Into = &navItem},
            {.Kind = ckGrid, .Name = "grdItem", .Into = &grdItem},
        }});
    // clang-format on
    navItemLocalizarPassagem = BotaoNavegador(navItem, {.Name = "navItemLocalizarPassagem",
                                                        .Caption = "Localizar passagem",
                                                        .Icon = QStyle::SP_FileDialogContentsView,
                                                        .OnClick = [this] { LocalizarPassagem(); }});

    mniHistorico = AdicionarComandoMenu("mniHistorico", "Histórico", [this] { mniHistoricoClick(); });
    // Inserted in front of mniSepAjuda, so the reports stay above the separator and what follows
    // it.
    auto* relatorios = new QMenu(QStringLiteral("Relatórios"), popMestre);
    relatorios->setObjectName(QStringLiteral("mniRelatorios"));
    popMestre->insertMenu(mniSepAjuda, relatorios);
    mniEsteRmd = relatorios->addAction(QStringLiteral("Este RMD"));
    mniEsteRmd->setObjectName(QStringLiteral("mniEsteRmd"));
    // FormKeyDown compares the pressed key with this shortcut, so changing it here changes the key
    // there as well.
    mniEsteRmd->setShortcut(QKeySequence(Qt::Key_F2));
    KyConnect(mniEsteRmd, &QAction::triggered, this, [this] { mniEsteRmdClick(); });
    mniVariosRmd = relatorios->addAction(QStringLiteral("Vários RMD's"));
    mniVariosRmd->setObjectName(QStringLiteral("mniVariosRmd"));
    mniVariosRmd->setShortcut(QKeySequence(Qt::Key_F3));
    KyConnect(mniVariosRmd, &QAction::triggered, this, [this] { mniVariosRmdClick(); });
    mniImportarRmd = AdicionarComandoMenu("mniImportarRmd", "Importar RMD's", [this] { mniImportarRmdClick(); });

    // The ranges go in the typed RMD's own delete transaction, the typed RMD locked.
    FEventos.Ligar(dsMestre->BeforeUpdate, [this](DataSet&, TUpdateKind kind) {
        if (kind == ukDelete)
            ExcluirItensRmdTmp(*dsMestre->Connection(), dsMestre->FieldByName(QStringLiteral("Id")).AsInteger());
    });
    FEventos.Ligar(dsItem, &DataSet::BeforePost, [this](DataSet&) { dsItemBeforePost(); });
    FEventos.Ligar(dsItem, &DataSet::AfterPost, [this](DataSet&) {
        // Remembered after a successful post, so a cancelled or refused range does not change what
        // the next one starts with.
        FUltimoModelo = dsItem->FieldByName(QStringLiteral("Modelo")).AsString();
        FUltimaSerie = dsItem->FieldByName(QStringLiteral("Serie")).AsString();
    });
    FEventos.Ligar(dsItem, &DataSet::OnNewRecord, [this](DataSet&) {
        // An empty remembered value is skipped, so the new range keeps a null model or series
        // instead of an empty string.
        if (!FUltimoModelo.isEmpty())
            dsItem->FieldByName(QStringLiteral("Modelo")).setAsString(FUltimoModelo);
        if (!FUltimaSerie.isEmpty())
            dsItem->FieldByName(QStringLiteral("Serie")).setAsString(FUltimaSerie);
    });
    FEventos.Ligar(dsItem, &DataSet::AfterOpen, [this](DataSet&) {
        grdItem->SetPickList(QStringLiteral("Situacao"), {QStringLiteral("Normal"), QStringLiteral("Cancelado")});
    });
    FEventos.Ligar(dsItem, &DataSet::OnCalcFields, [this](DataSet&) {
        // Counts both ends: 101 to 150 gives 50, and 200 to 200 gives 1. While an end is missing,
        // or the end is below the start, the quantity is blank. The difference is taken in 64 bits
        // before it is narrowed to int.
        const Field& inicial = dsItem->FieldByName(QStringLiteral("Inicial"));
        const Field& final_ = dsItem->FieldByName(QStringLiteral("Final"));
        Field& quantidade = dsItem->FieldByName(QStringLiteral("Quantidade"));
        if (!inicial.IsNull() && !final_.IsNull() && final_.AsInt64() >= inicial.AsInt64())
            quantidade.setAsInteger(int(final_.AsInt64() - inicial.AsInt64() + 1));
        else
            quantidade.Clear();
    });
    FEventos.Ligar(dsMestre, &DataSet::OnCalcFields, [this](DataSet&) {
        // The tax is derived and has no column behind it: a base of 1,500.00 at 12% gives 180.00,
        // and 333.33 at 12% gives 39.9996, shown as 40.00. It follows the two fields and is not
        // typed.
        const Currency base = dsMestre->FieldByName(QStringLiteral("BaseCalculo")).AsCurrency();
        const Currency aliquota = dsMestre->FieldByName(QStringLiteral("Aliquota")).AsCurrency();
        dsMestre->FieldByName(QStringLiteral("ICMS")).setAsCurrency((base * aliquota / Currency(100)).rounded(2));
    });
}

void TFRmdTmp::FormCreate()
{
    // The base class goes first, since the page links used below are its own.
    TFBaseAssDBMap::FormCreate();
    // The master is linked for posting alone: Preparar opens it, and it has to stay open while the
    // user moves between pages. The ranges are opened, posted and closed with their own page.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagItem, {dsItem}, {paOpen, paClose, paPost});
    Preparar();
}

void TFRmdTmp::Preparar()
{
    // After the base class has prepared its part, both datasets are described and the master is
    // opened. Its first filter asks for a null key, so the screen starts without a record until
    // one is searched for, imported or inserted. The left joins keep an RMD visible even when its
    // agency or company finds no match.
    TFBaseAssDBMap::Preparar();
    // Typed fields can be set on insert, changed later and followed in the history. Read-only and
    // joined fields do not take this set.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "RMDTmp",
        .Joins = "LEFT JOIN Seccionamento Agencia ON Agencia.Id = RMDTmp.Seccionamento_Id"
                 " LEFT JOIN (SELECT Pessoa.Id, Pessoa.NomeUsual, PessoaEmpresa.Codigo FROM Pessoa"
                 " JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id) Empresa"
                 " ON Empresa.Id = RMDTmp.Pessoa_Id_Empresa",
        .Filter = "RMDTmp.Id IS NULL", .Order = "RMDTmp.Id"}, {
        {.FieldName = "Id", .Origin = "RMDTmp.Id", .DataType = ftInteger, .DisplayLabel = "Id",
         .Flags = ffKey | ffReadOnly},
        {.FieldName = "Numero", .Origin = "RMDTmp.Numero", .DataType = ftString, .Size = 50, .DisplayLabel = "Número",
         .Flags = editado | ffRequired},
        {.FieldName = "DataEmissao", .Origin = "RMDTmp.DataEmissao", .DataType = ftDate,
         .DisplayLabel = "Data de Emissão", .Flags = editado | ffRequired},
        {.FieldName = "ValorContabil", .Origin = "RMDTmp.ValorContabil", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00", .DisplayLabel = "Valor Contábil", .Flags = editado | ffRequired},
        {.FieldName = "BaseCalculo", .Origin = "RMDTmp.BaseCalculo", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00", .DisplayLabel = "Base de Cálculo", .Flags = editado | ffRequired},
        {.FieldName = "Aliquota", .Origin = "RMDTmp.Aliquota", .DataType = ftCurrency, .DisplayFormat = "#,##0.00%",
         .DisplayLabel = "Alíquota", .Flags = editado | ffRequired},
        {.FieldName = "ICMS", .DataType = ftCurrency, .DisplayFormat = "#,##0.00", .DisplayLabel = "ICMS",
         .Flags = ffReadOnly | ffCalc},
        {.FieldName = "Empresa_Id", .Origin = "RMDTmp.Pessoa_Id_Empresa", .DataType = ftInteger,
         .Flags = editado | ffHide},
        {.FieldName = "Empresa_Codigo", .Origin = "Empresa.Codigo", .DataType = ftString,
         .DisplayLabel = "Código da empresa", .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& t) {
             // A typed code has to move three fields together, Id, code and name; the Id is the
             // one stored in RMDTmp, while the other two come from the join.
             GetEvento().EmpresaSetText(*dsMestre, QStringLiteral("Empresa_Id"), QStringLiteral("Empresa_Codigo"),
                                        QString(), QStringLiteral("Empresa_Nome"), t);
         }},
        {.FieldName = "Empresa_Nome", .Origin = "Empresa.NomeUsual", .DataType = ftString,
         .DisplayLabel = "Nome da empresa", .Flags = ffReadOnly},
        {.FieldName = "Agencia_Id", .Origin = "RMDTmp.Seccionamento_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffModify | ffReadOnly | ffHide},
        {.FieldName = "Agencia_Codigo", .Origin = "Agencia.Codigo", .DataType = ftString,
         .DisplayLabel = "Código da agência", .Flags = {},
         .OnSetText = [this](Field&, const QString& t) {
             // Works as for the company, on the agency's three fields. The agency code is not
             // marked as required, so an RMD can be saved without one.
             GetEvento().SeccionamentoSetText(*dsMestre, QStringLiteral("Agencia_Id"), QStringLiteral("Agencia_Codigo"),
                                              QStringLiteral("Agencia_Nome"), t, false);
         }},
        {.FieldName = "Agencia_Nome", .Origin = "Agencia.Nome", .DataType = ftString, .DisplayLabel = "Agência",
         .Flags = ffReadOnly},
        {.FieldName = "TipoLinha", .Origin = "RMDTmp.TipoLinha", .DataType = ftString, .DisplayLabel = "Tipo da linha",
         .Flags = editado | ffRequired},
    });
    // The select uses the alias Item, so the bare table name is given apart for the writes. Ranges
    // are listed in the order of their keys.
    dsItem->Metadata().Describe({.TableName = "RMDTmpItem Item", .UpdateTable = "RMDTmpItem", .Order = "Item.Id"}, {
        {.FieldName = "Id", .Origin = "Item.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "RMDTmp_Id", .Origin = "Item.RMDTmp_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Modelo", .Origin = "Item.Modelo", .DataType = ftString, .DisplayLabel = "Modelo",
         .DisplayWidth = 5, .Flags = editado, .OnSetText = maiusculas},
        {.FieldName = "Serie", .Origin = "Item.Serie", .DataType = ftString, .DisplayLabel = "Série",
         .DisplayWidth = 5, .Flags = editado, .OnSetText = maiusculas},
        {.FieldName = "Inicial", .Origin = "Item.Inicial", .DataType = ftInteger, .DisplayLabel = "Inicial",
         .DisplayWidth = 10, .Flags = editado | ffRequired},
        {.FieldName = "Final", .Origin = "Item.Final", .DataType = ftInteger, .DisplayLabel = "Final",
         .DisplayWidth = 10, .DefaultValue = "0", .Flags = editado | ffRequired,
         .OnSetText = [this](Field& f, const QString& t) {
             // The end is worked out from the typed text and the start as it is at that moment.
             // Changing Inicial afterwards does not work it out again; dsItemBeforePost compares
             // the two when the range is posted.
             f.setAsString(FinalRmdTmp(t, dsItem->FieldByName(QStringLiteral("Inicial")).AsInt64()));
         }},
        {.FieldName = "Quantidade", .DataType = ftInteger, .DisplayLabel = "Quantidade",
         .Flags = ffReadOnly | ffCalc},
        {.FieldName = "Situacao", .Origin = "Item.Situacao", .DataType = ftString, .DisplayLabel = "Situação",
         .DefaultValue = "Normal", .Flags = editado | ffRequired,
         .OnSetText = [](Field& f, const QString& t) {
             // SituacaoRmdTmp turns the typed text into the value to keep, with the label at hand
             // for its message. An empty result clears the field, and dsItemBeforePost then puts
             // "Normal" in it.
             const QString v = SituacaoRmdTmp(t, f.DisplayLabel());
             if (v.isEmpty())
                 f.Clear();
             else
                 f.setAsString(v);
         }},
    });
    // clang-format on
    dsMestre->Open();
}

void TFRmdTmp::AssistenteActivePageChanged()
{
    TFBaseAssDBMap::AssistenteActivePageChanged();
    // The rest applies on arrival at the ranges page; on the other pages the base class has done
    // all there is to do.
    if (Assistente->activePage() != pagItem)
        return;
    // A new range starts from the last one saved on this visit of the page only.
    FUltimoModelo.clear();
    FUltimaSerie.clear();
    // Puts the user straight into the grid, ready to type.
    grdItem->setFocus();
}

void TFRmdTmp::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // The base class sees the key first and sets it to 0 when it has used it, so one key press
    // does not start two commands.
    TFBaseAssDBMap::FormKeyDown(Key, Shift);
    if (Key == 0)
        return;
    // On the ranges page F5 without modifiers searches for a ticket. The return below applies to
    // other keys too, so the report keys are not tried by this method here.
    if (Assistente->activePage() == pagItem) {
        if (Key == Qt::Key_F5 && Shift == Qt::NoModifier) {
            Key = 0;
            LocalizarPassagem();
        }
        return;
    }
    // Key and modifiers are joined into one value, as Qt does for shortcuts. F2 alone matches the
    // first report, while Shift+F2 matches neither.
    const QKeySequence tecla(Key | int(Shift));
    for (QAction* a : {mniEsteRmd, mniVariosRmd})
        if (a->isEnabled() && a->shortcut() == tecla) {
            // Marked as used before the command runs, so the key counts as handled even if the
            // command raises an error.
            Key = 0;
            a->trigger();
            return;
        }
}

// The Id of the current RMD, or 0 when the master is closed or empty. Callers take 0 as "no RMD"
// and stop, so a real Id must not be 0.
int TFRmdTmp::rmdAtual() const
{
    if (!dsMestre->Active() || dsMestre->IsEmpty())
        return 0;
    return dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
}

void TFRmdTmp::dsItemBeforePost()
{
    // The order matters: the missing end and status are filled first, then the link to the RMD is
    // set, and the interval is checked last on the completed values.
    Field& inicial = dsItem->FieldByName(QStringLiteral("Inicial"));
    Field& final_ = dsItem->FieldByName(QStringLiteral("Final"));
    // An end left blank or at its default of 0 means a single ticket: a start of 500 becomes 500
    // to 500, a quantity of 1. Without this step, the 0 would fail the interval check below.
    if (final_.IsNull() || final_.AsInt64() == 0)
        final_.setAsInteger(inicial.AsInteger());
    if (dsItem->FieldByName(QStringLiteral("Situacao")).AsString().isEmpty())
        dsItem->FieldByName(QStringLiteral("Situacao")).setAsString(QStringLiteral("Normal"));
    // The link field is read-only to the user, so its value is forced in.
    dsItem->ForceValue(QStringLiteral("RMDTmp_Id"), Variant(rmdAtual()));
    // Equal ends pass. A start of 500 with an end of 450 is refused, with the error placed on the
    // start.
    if (final_.AsInt64() < inicial.AsInt64())
        RaiseFieldError(&inicial, QStringLiteral("Intervalo inválido."));
}

void TFRmdTmp::edtEmpresa_CodigoButtonClick()
{
    TEmpresa e;
    // Leaving the search without a choice returns before the record is put into edit mode, so
    // nothing is marked as changed.
    if (!GetBusca().Empresa(e, true))
        return;
    if (!dsMestre->IsEditing())
        dsMestre->Edit();
    // The three fields are set together, so the code and name on screen belong to the Id that will
    // be stored.
    dsMestre->ForceValue(QStringLiteral("Empresa_Id"), Variant(e.Id));
    dsMestre->ForceValue(QStringLiteral("Empresa_Codigo"), Variant(e.Codigo));
    dsMestre->ForceValue(QStringLiteral("Empresa_Nome"), Variant(e.NomeUsual));
}

void TFRmdTmp::edtAgencia_CodigoButtonClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, false))
        return;
    // Entered after an agency has been chosen. A record already being inserted or edited keeps its
    // state and what was typed in it.
    if (!dsMestre->IsEditing())
        dsMestre->Edit();
    dsMestre->ForceValue(QStringLiteral("Agencia_Id"), Variant(s.Id));
    dsMestre->ForceValue(QStringLiteral("Agencia_Codigo"), Variant(s.Codigo));
    dsMestre->ForceValue(QStringLiteral("Agencia_Nome"), Variant(s.Nome));
}

void TFRmdTmp::LocalizarPassagem()
{
    // The ranges must be open because the result is shown by moving to a row of dsItem, and that
    // dataset is open only along with its page.
    if (rmdAtual() == 0 || !dsItem->Active())
        return;
    QString numero;
    if (!TKyEditDlg::ClassExecute(QStringLiteral("Localizar"), QStringLiteral("Bilhete"), numero))
        return;
    // Searches the ranges of the current RMD for the one holding this ticket number and gives its
    // Id, or 0 for none.
    const int item = ItemComPassagemRmdTmp(*dsMestre->Connection(), rmdAtual(), numero);
    // The same message serves when no range holds the ticket and when the range found is not among
    // the rows loaded. On success the grid simply stands on that range.
    if (item == 0 || !dsItem->Locate(QStringLiteral("Id"), item))
        InfoMsg(QStringLiteral("O bilhete de passagem informado não existe no arquivo!"));
}

void TFRmdTmp::mniHistoricoClick()
{
    if (rmdAtual() == 0)
        RaiseError(SNenhumRegistroTmp);
    // The query object is held by q until the method ends, so it stays alive while ConsultaDlg
    // shows it.
    auto q = HistoricoRmdTmp(*dsMestre->Connection(), rmdAtual());
    if (q->IsEmpty())
        RaiseError(SNenhumRegistroTmp);
    // Pairs each history field with its heading and its width in the grid.
    struct Coluna {
        const char* campo;
        const char* rotulo;
        int largura;
    };
    for (const Coluna& c :
         {Coluna{"Usuario", "Usuário", 30}, Coluna{"Operacao", "Operação", 10}, Coluna{"Campo", "Campo", 15},
          Coluna{"Valor", "Valor", 20}, Coluna{"Data", "Data", 10}, Coluna{"Hora", "Hora", 5}}) {
        Field& f = q->FieldByName(QString::fromLatin1(c.campo));
        // The labels hold accented letters and are read as UTF-8, while the field names are plain
        // ASCII. Reading the labels as Latin-1 would garble "Usuário".
        f.setDisplayLabel(QString::fromUtf8(c.rotulo));
        f.setDisplayWidth(c.largura);
    }
    // Hours and minutes alone, which fits the width of 5 given above: "14:05".
    q->FieldByName(QStringLiteral("Hora")).setDisplayFormat(QStringLiteral("hh:nn"));
    ConsultaDlg(q.get(), 620, 400, QStringLiteral("Histórico"),
                QStringLiteral("Histórico das operações de entrada de dados."));
}

void TFRmdTmp::mniEsteRmdClick()
{
    // Edits still pending in the RMD or its ranges are dealt with first, because the report reads
    // through the connection and not from the screen.
    VerificarSalvar({dsMestre, dsItem});
    if (rmdAtual() == 0)
        RaiseError(SNenhumRegistroTmp);
    // The connection is set before the report is defined, and Execute comes last.
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    DefinirRelRmdTmp(rs, rmdAtual());
    rs.Execute();
}

void TFRmdTmp::mniVariosRmdClick()
{
    TRelRmd opcoes;
    // This is the print dialog from uRmdDlg, so it opens with, and stores, the same RelRmd
    // settings as its other uses.
    if (!RelRmdDlg(opcoes))
        return;
    // Asked after the options are confirmed. Answering no still prints, just without totals.
    const bool totais = ConfirmMsg(QStringLiteral("Imprime totais?"));
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    DefinirRelVariosRmdTmp(rs, opcoes, totais);
    rs.Execute();
}

void TFRmdTmp::mniImportarRmdClick()
{
    TImportarRmd opcoes;
    if (!ImportaRmdDlg(opcoes))
        return;
    // The list and its ranges come back in any case: the whole import is kept or none of it.
    auto reabrir = qScopeGuard([this] {
        // The ranges are closed before the master they depend on. The filter is left as it was, so
        // the user gets back the same RMDs, freshly read.
        dsItem->Close();
        dsMestre->Close();
        dsMestre->Open();
    });
    // Declared after the guard and so destroyed before it: if the import throws, the progress
    // window is gone by the time the lists are reopened.
    TKyProgressDlg progresso;
    progresso.setShowCancel(true);
    progresso.setCaption(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
    progresso.Show();
    // The first call, with nothing done yet, sets the length of the bar; each later call advances
    // it one step. For 40 RMDs the call (0, 40) sets the maximum to 40. Returning false tells the
    // import that the user has cancelled.
    const TResultadoImportacaoRmd r = ImportarRmds(DM->Connection, opcoes, [&progresso](int Feitos, int Total) {
        if (Feitos == 0)
            progresso.setMax(Total);
        else
            progresso.StepIt(false);
        progresso.Update(false);
        return !progresso.Canceled();
    });
    progresso.Close();
    // From here the new filter reloads the master, so the guard's reopening on the old filter is
    // no longer wanted.
    reabrir.dismiss();
    // The typed RMDs the import wrote to, new and old.
    QStringList ids;
    for (int id : r.Ids)
        ids << QString::number(id);
    // The ranges on screen belong to the RMD that was current before the import, so they are
    // closed before the master changes.
    dsItem->Close();
    // Ids 12 and 15 give "RMDTmp.Id IN (12,15)". An empty list inside IN would not be valid SQL,
    // so with no Ids the condition asks for a null key and the screen shows no record.
    Filtrar(dsMestre, ids.isEmpty() ? QStringLiteral("RMDTmp.Id IS NULL")
                                    : QStringLiteral("RMDTmp.Id IN (%1)").arg(ids.join(QLatin1Char(','))));
}

TFRmdTmp* ExibirRmdTmp()
{
    return ShowForm<TFRmdTmp>(nullptr);
}
