/*
 * Edits the series releases of the on-board application as a master record, with the series of its
 * CNPJ as detail. The constructor lays out both pages and links the detail dataset to the master
 * through CNPJ_Id; Preparar then describes the fields, installs the checks and opens the master,
 * which starts empty until a search picks a release. Duplicates are looked for when a line is
 * picked, before a post, and once more under a lock while the post is being written. The search
 * buttons fill the current record, and the same checks then read it from there.
 */
#include "uCadSerieEmbarcado.h"

#include "DataModule.h"
#include "Exception.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <functional>
#include <memory>

namespace cadSerieEmbarcado {

// Marks the columns that are written on insert and on change and kept in the history. Fields read
// through the joins, such as UF_Nome or Linha_Descricao, go without it because they belong to
// other tables.
const TKyMetaFieldFlags kGravado = ffInsert | ffModify | ffHistory;
// Shared by the line search, the check before the post and the locked check, so the user reads the
// same text whichever one refuses the release.
const QString SDuplicada = QStringLiteral("Atenção, esse CNPJ já esta Cadastrado para esse Código de linha Verifique!");

} // namespace cadSerieEmbarcado

// Only controls, datasets and their links are made here. The datasets have no field descriptions
// until Preparar runs, so nothing may be opened yet.
TFCadSerieEmbarcado::TFCadSerieEmbarcado(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadSerieEmbarcado"));
    setWindowTitle(QStringLiteral("Cadastro Liberação de Série - App Embarcado"));
    // CustomizeWindowHint leaves just the buttons listed, so there is no maximise button, in
    // keeping with the fixed size below.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(720, 440);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal", .Rows = {
        {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Identificação", .Width = 8, .ReadOnly = true,
         .TabStop = false},
        {.Kind = ckComboEdit, .Name = "edtLinha_Codigo", .Field = "Linha_Codigo", .Caption = "Linha", .Width = 8,
         .OnButtonClick = [this](QObject*) { edtLinha_CodigoButtonClick(); }, .CharCase = ecUpperCase},
        {.Kind = ckEdit, .Name = "edtLinha_Descricao", .Field = "Linha_Descricao", .Caption = "Descrição da linha",
         .Beside = true, .ReadOnly = true, .TabStop = false},
        {.Kind = ckEdit, .Name = "edtSerieInicial", .Field = "SerieInicial", .Caption = "Série Início ", .Width = 8},
        {.Kind = ckEdit, .Name = "edtSerieFinal", .Field = "SerieFinal", .Caption = "Série Fim", .Width = 8,
         .Beside = true},
        {.Kind = ckComboEdit, .Name = "edtUF_Sigla", .Field = "UF_Sigla", .Caption = "UF Sigla", .Width = 6,
         .OnButtonClick = [this](QObject*) { edtUF_SiglaButtonClick(); }, .CharCase = ecUpperCase},
        {.Kind = ckEdit, .Name = "edtUF_Nome", .Field = "UF_Nome", .Caption = "Descrição", .Beside = true,
         .ReadOnly = true, .TabStop = false},
        {.Kind = ckEdit, .Name = "edtDataCriacao", .Field = "DataCriacao", .Caption = "Data hora criação", .Width = 18,
         .ReadOnly = true, .TabStop = false},
        {.Kind = ckComboEdit, .Name = "edtCNPJ", .Field = "CNPJ", .Caption = "CNPJ", .Width = 20,
         .OnButtonClick = [this](QObject*) { edtCNPJButtonClick(); }, .Beside = true, .ReadOnly = true},
    }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    // The series hang from the release's CNPJ, not from the release itself.
    dsItens = new TKyZDataSet(this);
    dsItens->setObjectName(QStringLiteral("dsItens"));
    // The detail works on the master's connection, so both datasets see the same database session.
    dsItens->setConnection(dsMestre->Connection());
    dsItens->setIdField(QStringLiteral("Id"));
    // The master's current CNPJ_Id selects the detail rows: on a release with CNPJ_Id 7 the grid
    // shows the series whose CNPJ_Id is 7. Picking another CNPJ therefore changes which series
    // belong to the release.
    dsItens->setMasterSource(dtsMestre);
    dsItens->setMasterFields(QStringLiteral("CNPJ_Id"));
    dsItens->setDetailFields(QStringLiteral("CNPJ_Id"));
    dtsItens = new TKyDataSource(dsItens, this);
    dtsItens->setObjectName(QStringLiteral("dtsItens"));
    // This page names dtsItens as its source, so its navigator and grid act on the series and not
    // on the release.
    pagSeries =
        MontarPagina(this, {.Name = "pagSeries",
                            .Title = "Séries",
                            .Subtitle = "Informações das series utilizadas e disponíveisl.",
                            .Source = dtsItens,
                            .Rows = {{.Kind = ckNavigator,
                                      .Name = "navItens",
                                      .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
                                     {.Kind = ckGrid, .Name = "grdItens", .Into = &grdItens}}});
}

// The master page is linked for posting only, because Preparar opens the master itself. The series
// page is also linked for opening and closing its dataset. Preparar comes last, when both links
// exist.
void TFCadSerieEmbarcado::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagSeries, {dsItens}, {paOpen, paClose, paPost});
    Preparar();
}

void TFCadSerieEmbarcado::Preparar()
{
    using namespace cadSerieEmbarcado;
    TFBaseAssDBMap::Preparar();
    // Kept as a pointer because the CNPJ display callback below binds it; the object must live as
    // long as the dataset may call that callback.
    TEvento* evento = &GetEvento();
    // The filter in the description below asks for a NULL key, which no stored release has, so the
    // form opens without records and navMestreLocalizarClick later replaces the filter. The LEFT
    // JOINs keep a release visible even when its CNPJ, line or state has no match.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "Embarcado.ParamSerieEmbarcado",
         .Joins = "LEFT JOIN Embarcado.ParamSerieEmbarcadoCNPJ ON ParamSerieEmbarcadoCNPJ.Id = ParamSerieEmbarcado.CNPJ_Id"
                  " LEFT JOIN qbx.Linha ON Linha.Codigo = ParamSerieEmbarcado.CodigoLinha"
                  " LEFT JOIN qbx.Seccionamento Origem ON Origem.Id = Linha.SeccionamentoOrigem_Id"
                  " LEFT JOIN qbx.Seccionamento Destino ON Destino.Id = Linha.SeccionamentoDestino_Id"
                  " LEFT JOIN qbx.UF ON UF.Id = ParamSerieEmbarcado.Uf_Id",
         .Filter = "ParamSerieEmbarcado.Id IS NULL",
         .Order = "ParamSerieEmbarcado.Id"},
        {
            {.FieldName = "Id", .Origin = "ParamSerieEmbarcado.Id", .DataType = ftInteger, .DisplayWidth = 6,
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Linha_Codigo", .Origin = "ParamSerieEmbarcado.CodigoLinha", .DataType = ftString,
             .Size = 10, .DisplayLabel = "Linha", .Flags = kGravado | ffRequired,
             .OnSetText =
                 [this](Field&, const QString& texto) {
                     // The release stores the line by its code and has no id field for it, so that
                     // name is passed empty. The handler makes no call to duplicada; a typed line
                     // is checked in dsMestreBeforePost.
                     GetEvento().LinhaSetText(*dsMestre, QString(), QStringLiteral("Linha_Codigo"),
                                              QStringLiteral("Linha_Descricao"), texto);
                 }},
            {.FieldName = "Linha_Descricao", .Origin = "CONCAT(Origem.Nome, ' x ', Destino.Nome)",
             .DataType = ftString, .DisplayLabel = "Linha", .Flags = ffReadOnly},
            {.FieldName = "SerieInicial", .Origin = "ParamSerieEmbarcado.SerieInicial", .DataType = ftInteger,
             .DisplayLabel = "Série Inicial", .Flags = kGravado | ffRequired},
            {.FieldName = "SerieFinal", .Origin = "ParamSerieEmbarcado.SerieFinal", .DataType = ftInteger,
             .DisplayLabel = "Série Final", .Flags = kGravado | ffRequired},
            {.FieldName = "CNPJ_Id", .Origin = "ParamSerieEmbarcado.CNPJ_Id", .DataType = ftInteger,
             .DisplayLabel = "CNPJ ID", .Flags = kGravado | ffReadOnly},
            {.FieldName = "CNPJ", .Origin = "ParamSerieEmbarcadoCNPJ.CNPJ", .DataType = ftString,
             .DisplayLabel = "CNPJ", .Flags = ffReadOnly,
             .OnGetText = std::bind_front(&TEvento::CNPJGetText, evento)},
            {.FieldName = "DataCriacao", .Origin = "ParamSerieEmbarcado.DataCriacao", .DataType = ftDateTime,
             .DisplayLabel = "Data Criação", .DefaultValue = "{DateTime}", .Flags = kGravado | ffRequired | ffReadOnly},
            {.FieldName = "UF_Id", .Origin = "ParamSerieEmbarcado.Uf_Id", .DataType = ftInteger,
             .DisplayLabel = "UF", .Flags = kGravado | ffReadOnly},
            {.FieldName = "UF_Nome", .Origin = "UF.Nome", .DataType = ftString, .DisplayLabel = "UF Descrição",
             .Flags = ffReadOnly},
            {.FieldName = "UF_Sigla", .Origin = "UF.Sigla", .DataType = ftString, .DisplayLabel = "Sigla", .Flags = 0,
             .OnSetText =
                 [this](Field&, const QString& texto) {
                     // UF_Id is the column that gets written. The abbreviation and the name come
                     // from the join and have no write flags, so all three names are passed to
                     // keep them in step.
                     GetEvento().UFSetText(*dsMestre, QStringLiteral("UF_Id"), QStringLiteral("UF_Sigla"),
                                           QStringLiteral("UF_Nome"), QString(), texto);
                 }},
        });
    // CNPJ_Id has the insert flag but not the modify flag: a series takes its CNPJ when it is
    // created and keeps it. The other fields can be changed later, and the release date starts
    // with the current date and time.
    dsItens->Metadata().Describe(
        {.TableName = "Embarcado.ParamSerieEmbarcadoItens", .Order = "ParamSerieEmbarcadoItens.DataLiberacao"},
        {
            {.FieldName = "Id", .Origin = "ParamSerieEmbarcadoItens.Id", .DataType = ftInteger,
             .Flags = ffKey | ffReadOnly | ffHide},
            {.FieldName = "CNPJ_Id", .Origin = "ParamSerieEmbarcadoItens.CNPJ_Id", .DataType = ftInteger,
             .Flags = ffInsert | ffHistory | ffReadOnly | ffHide},
            {.FieldName = "Serie", .Origin = "ParamSerieEmbarcadoItens.Serie", .DataType = ftInteger,
             .DisplayLabel = "N° Série", .DisplayWidth = 15, .Flags = kGravado},
            {.FieldName = "UltimoNumero", .Origin = "ParamSerieEmbarcadoItens.UltimoNumero", .DataType = ftInteger,
             .DisplayLabel = "Último número", .DisplayWidth = 20, .Flags = kGravado},
            {.FieldName = "DataLiberacao", .Origin = "ParamSerieEmbarcadoItens.DataLiberacao", .DataType = ftDateTime,
             .DisplayLabel = "Data liberação", .DisplayWidth = 20, .DefaultValue = "{DateTime}", .Flags = kGravado},
        });
    // clang-format on
    dsMestre->BeforePost = [this](DataSet&) { dsMestreBeforePost(); };
    // Read again under a lock in the post's transaction: a release written meanwhile elsewhere for
    // the same line and CNPJ refuses this one after the rollback.
    dsMestre->BeforeUpdate = [this](DataSet&, TUpdateKind kind) {
        // A deletion cannot create a duplicate, so only inserts and changes pay for the locked
        // query.
        if (kind != ukDelete && duplicada(true))
            RaiseError(SDuplicada);
    };
    // A series belongs to a CNPJ: without one the release has none to show or take.
    dsItens->BeforeInsert = [this](DataSet&) {
        if (dsMestre->FieldByName(QStringLiteral("CNPJ_Id")).IsNull())
            RaiseError(QStringLiteral("Escolha o CNPJ da liberação antes de informar as séries."));
    };
    // Opening comes last because the field descriptions, the initial filter and the handlers must
    // already be in place.
    dsMestre->Open();
}

// Looks for another release with the line and CNPJ of the current record, reading the values being
// edited and not the stored ones. It shows no message; the callers do. With Travar the row found
// stays locked until the transaction ends, so that form belongs inside the post's transaction. For
// release 12 with line "0150" and CNPJ_Id 7, a row 15 with the same pair gives true, while row 12
// itself does not count.
bool TFCadSerieEmbarcado::duplicada(bool Travar)
{
    const Field& cnpj = dsMestre->FieldByName(QStringLiteral("CNPJ_Id"));
    // A NULL link matches nothing.
    if (cnpj.IsNull())
        return false;
    // A new record has no Id yet. In SQL a comparison with NULL is never true, so passing NULL
    // would hide every duplicate; 0 is sent instead.
    const Field& id = dsMestre->FieldByName(QStringLiteral("Id"));
    // The dataset's own connection is preferred because the lock must be taken in the transaction
    // that writes the release. FOR UPDATE is appended after LIMIT, where the syntax requires it.
    // No row found yields a null value, hence the negation.
    return !KyScalar(dsMestre->Connection() ? *dsMestre->Connection() : DM->Connection,
                     QStringLiteral("SELECT 1 FROM Embarcado.ParamSerieEmbarcado WHERE CodigoLinha = :Linha"
                                    " AND CNPJ_Id = :CNPJ AND Id <> :Id LIMIT 1")
                         + (Travar ? QStringLiteral(" FOR UPDATE") : QString()),
                     {{"Linha", dsMestre->FieldByName(QStringLiteral("Linha_Codigo")).AsString()},
                      {"CNPJ", cnpj.AsInteger()},
                      {"Id", id.IsNull() ? 0 : id.AsInteger()}})
                .isNull();
}

void TFCadSerieEmbarcado::dsMestreBeforePost()
{
    // This first check takes no lock and serves to tell the user early. The locked one in
    // BeforeUpdate still decides, since another station may write between the two.
    if (duplicada(false)) {
        InfoMsg(cadSerieEmbarcado::SDuplicada);
        throw EAbort();
    }
    // Accepts 900 and 999 themselves; 899, 1000 and an empty field are refused. The message and
    // the focus must come before the throw, as nothing after it runs.
    const auto faixa = [this](const char* campo, const char* mensagem) {
        Field& f = dsMestre->FieldByName(QLatin1String(campo));
        if (!f.IsNull() && f.AsInteger() >= 900 && f.AsInteger() <= 999)
            return;
        // The messages contain accented letters, so they are decoded as UTF-8; the field names are
        // plain ASCII.
        InfoMsg(QString::fromUtf8(mensagem));
        FocusFieldControl(&f);
        throw EAbort();
    };
    // The first end that fails throws, so the user gets one message at a time and the focus lands
    // on that field.
    faixa("SerieInicial", "Série inícial fora do range obrigatório.O range é de 900 à 999");
    faixa("SerieFinal", "Série Final fora do range obrigatório.O range é de 900 à 999");
}

void TFCadSerieEmbarcado::edtLinha_CodigoButtonClick()
{
    TLinha l;
    if (!GetBusca().Linha(l, true))
        return;
    // The record is filled before the check because duplicada reads the line from the record, not
    // from the search result. When the check aborts, the chosen line stays in the record, and
    // dsMestreBeforePost tests it again.
    PreencherDaBusca(*dsMestre, {{"Linha_Codigo", l.Codigo}, {"Linha_Descricao", l.Descricao}});
    if (duplicada(false)) {
        InfoMsg(cadSerieEmbarcado::SDuplicada);
        throw EAbort();
    }
}

void TFCadSerieEmbarcado::edtUF_SiglaButtonClick()
{
    TUF uf;
    // The three fields are set together so that the stored id always matches the abbreviation and
    // name on screen. A cancelled search leaves them as they were.
    if (GetBusca().UF(uf))
        PreencherDaBusca(*dsMestre, {{"UF_Id", uf.Id}, {"UF_Sigla", uf.Sigla}, {"UF_Nome", uf.Nome}});
}

void TFCadSerieEmbarcado::edtCNPJButtonClick()
{
    TEmbarcadoCNPJ c;
    if (!GetBusca().ParamEmbarcadoCNPJ(c))
        return;
    const Field& id = dsMestre->FieldByName(QStringLiteral("Id"));
    // This is stricter than duplicada, because the line plays no part. If release 12 already uses
    // CNPJ_Id 7, choosing 7 in release 15 is refused even for a different line. The query takes
    // the id straight from the search result, so the record is still untouched at this point.
    if (!KyScalar(DM->Connection,
                  QStringLiteral("SELECT 1 FROM Embarcado.ParamSerieEmbarcado WHERE CNPJ_Id = :CNPJ AND Id <> :Id"
                                 " LIMIT 1"),
                  {{"CNPJ", c.Id}, {"Id", id.IsNull() ? 0 : id.AsInteger()}})
             .isNull()) {
        // The digits are extracted first, so the number is formatted the same way whether or not
        // it was stored with punctuation.
        WarningMsg(QStringLiteral("CNPJ ") + FormatCNPJ(OnlyDigits(c.CNPJ))
                   + QStringLiteral(" selecionado já cadastrado número de série!"));
        // A plain return is enough: nothing has been written to the record, so the previous CNPJ
        // remains.
        return;
    }
    // CNPJ_Id is the value that is saved and that the series follow; CNPJ is only there to be
    // displayed.
    PreencherDaBusca(*dsMestre, {{"CNPJ_Id", c.Id}, {"CNPJ", c.CNPJ}});
}

void TFCadSerieEmbarcado::navMestreLocalizarClick()
{
    TParamSerieEmbarcadoCNPJ p;
    // Replaces the filter with the chosen key, so the master holds just that release. The id is a
    // number, so it can be joined to the condition as text.
    if (GetBusca().ParamSerieEmbarcado(p))
        Filtrar(dsMestre, QStringLiteral("ParamSerieEmbarcado.Id = ") + QString::number(p.Id));
}

void ExibirCadSerieEmbarcado()
{
    // The form has no parent, so this pointer is its sole owner. ShowModal returns only once the
    // form is closed, so the form is not destroyed while in use.
    std::unique_ptr<TFCadSerieEmbarcado> f(CreateForm<TFCadSerieEmbarcado>(nullptr));
    f->ShowModal();
}
