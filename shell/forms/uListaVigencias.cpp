/*
 * Wires one dataset of link rows to the shared Vigencia table and puts the rules for editing
 * periods into the dataset's events. Descrever defines the columns and installs the handlers, and
 * Ligar attaches the grid and navigator to the same dataset. A change then passes through Guardar,
 * the editor, VerificarSalvar on post, Gravar before the link row is written and DepoisGravar
 * after it. A null DataCancel means the period is not cancelled, and the row colour, the double
 * click and the button all rely on that. Hooks are tested when an event fires, so they may be
 * assigned after Descrever.
 */
#include "uListaVigencias.h"

#include "DataModule.h"
#include "Field.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyStrUtils.h"
#include "KyZDataSet.h"
#include "KywwDBNavigator.h"
#include "SqlConnection.h"
#include "uEvento.h"
#include "uVigenciaDataDlg.h"

#include <QStyle>

// Membro is kept by reference and DS as a plain pointer, so both must outlive this object. The
// default Editor reads FDS when it is called, not here.
TListaVigencias::TListaVigencias(const TMembroVigencia& Membro, TKyZDataSet* DS, std::function<int()> DonoSobreposicao,
                                 std::function<bool()> Confirmado, QObject* Parent)
    : QObject(Parent), FMembro(Membro), FDS(DS), FDono(std::move(DonoSobreposicao)), FConfirmado(std::move(Confirmado))
{
    Editor = [this] { VigenciaDataDlg(FDS); };
}

void TListaVigencias::Descrever(std::initializer_list<TKyMetaFieldDef> Detalhes)
{
    TEvento& evento = GetEvento();
    // The link table differs per member, so the qualified names are built at run time. With a
    // table T, id becomes "T.Id". The byte arrays are named locals because constData() points into
    // them and must stay valid through the Describe call.
    const QString tabela = QLatin1String(FMembro.Tabela);
    const QByteArray id = (tabela + QStringLiteral(".Id")).toUtf8();
    const QByteArray dono = (tabela + QLatin1Char('.') + QLatin1String(FMembro.ColunaDono)).toUtf8();
    const QByteArray vigencia = (tabela + QStringLiteral(".Vigencia_Id")).toUtf8();
    // Vigencia is an inner join because each listed row needs its period. The cancellation and its
    // user are left joins, otherwise periods never cancelled would drop out of the list.
    const QByteArray juncoes = (QStringLiteral("JOIN Vigencia ON Vigencia.Id = %1.Vigencia_Id "
                                               "LEFT JOIN VigenciaCancel ON VigenciaCancel.Vigencia_Id = Vigencia.Id "
                                               "LEFT JOIN Usuarios AS UsuarioCancel"
                                               " ON UsuarioCancel.IdUser = VigenciaCancel.Usuario_Id")
                                    .arg(tabela))
                                   .toUtf8();
    // With SemMotivos both reason columns are hidden and DataCancel, further down, is shown in
    // their place; without it the reverse holds.
    const unsigned semMotivos = FMembro.SemMotivos ? unsigned(ffHide) : 0u;
    // clang-format off
    FDS->Metadata().Describe({.TableName = FMembro.Tabela, .Joins = juncoes.constData(), .Order = "Vigencia.DataInicial"}, {
        {.FieldName = "Id", .Origin = id.constData(), .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = FMembro.ColunaDono, .Origin = dono.constData(), .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "Vigencia_Id", .Origin = vigencia.constData(), .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffHistory},
        {.FieldName = "DataInicial", .Origin = "Vigencia.DataInicial", .DataType = ftDate,
         .DisplayLabel = "Data inicial", .DisplayWidth = 12, .DefaultValue = "{Date}", .Flags = ffRequired | ffHistory,
         .OnGetText = std::bind_front(&TEvento::DataGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::DataSetText, &evento)},
        {.FieldName = "ObsInicial", .Origin = "Vigencia.ObsInicial", .DataType = ftString, .Size = 255,
         .DisplayLabel = "Motivo para início", .DisplayWidth = 30, .Flags = ffRequired | ffHistory | semMotivos},
        {.FieldName = "DataFinal", .Origin = "Vigencia.DataFinal", .DataType = ftDate, .DisplayLabel = "Data final",
         .DisplayWidth = 12, .Flags = ffHistory,
         .OnGetText = std::bind_front(&TEvento::DataGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::DataSetText, &evento)},
        {.FieldName = "ObsFinal", .Origin = "Vigencia.ObsFinal", .DataType = ftString, .Size = 255,
         .DisplayLabel = "Motivo para fim", .DisplayWidth = 30, .Flags = ffHistory | semMotivos},
    });
    FDS->Metadata().AddFields(Detalhes);
    FDS->Metadata().AddFields({
        {.FieldName = "DataCancel", .Origin = "VigenciaCancel.DataCancel", .DataType = ftDate,
         .DisplayLabel = "Data do cancelamento", .DisplayWidth = 12,
         .Flags = ffReadOnly | (FMembro.SemMotivos ? 0u : unsigned(ffHide)),
         .OnGetText = std::bind_front(&TEvento::DataGetText, &evento)},
        {.FieldName = "HoraCancel", .Origin = "VigenciaCancel.HoraCancel", .DataType = ftTime,
         .Flags = ffReadOnly | ffHide, .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento)},
        {.FieldName = "UsuarioCancel", .Origin = "UsuarioCancel.Nome", .DataType = ftString,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "ObsCancel", .Origin = "VigenciaCancel.Obs", .DataType = ftString, .Flags = ffReadOnly | ffHide},
    });
    // clang-format on
    FDS->BeforeInsert = [this](DataSet&) {
        Guardar();
        FPrimeira = FDS->IsEmpty();
    };
    FDS->BeforeEdit = [this](DataSet&) { Guardar(); };
    FDS->BeforeDelete = [this](DataSet&) { Guardar(); };
    FDS->OnNewRecord = [this](DataSet&) {
        if (FMembro.PrimeiraVigencia && FPrimeira)
            FDS->FieldByName(QStringLiteral("ObsInicial")).setAsString(QStringLiteral("Primeira vigência"));
    };
    FDS->AfterInsert = [this](DataSet&) {
        if (FDS->Tag != 1)
            Editor();
    };
    FDS->AfterEdit = [this](DataSet&) {
        if (FDS->Tag != 1)
            Editor();
    };
    FDS->BeforePost = [this](DataSet&) { VerificarSalvar(); };
    // The period row is written before the link row and, on a delete, removed after it, which is
    // why the work is split between these two events.
    FDS->BeforeUpdate = [this](DataSet&, TUpdateKind kind) { Gravar(kind); };
    FDS->AfterUpdate = [this](DataSet&, TUpdateKind kind) { DepoisGravar(kind); };
    FDS->AfterScroll = [this](DataSet&) { AtualizarBotoes(); };
    FDS->AfterOpen = [this](DataSet&) { AtualizarBotoes(); };
}

// Maiusculas is read here once for the grid, so it must be set before this call; VerificarSalvar
// reads it again at each post.
void TListaVigencias::Ligar(TKyDBGrid* Grade, TKywwDBNavigator* Navegador)
{
    Grade->setReadOnly(true);
    if (Maiusculas)
        Grade->setCharCase(ecUpperCase);
    // The colour is asked for each drawn row, which is seldom the current one, so DataCancel is
    // read through ViewValue by row number. A negative row has no record behind it and keeps its
    // colour.
    Grade->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        if (g.DrawnRow() >= 0
            && !FDS->ViewValue(g.DrawnRow(), FDS->FieldByName(QStringLiteral("DataCancel"))).isNullOrUnassigned())
            fonte = QColor(128, 128, 128);
    };
    Grade->OnDblClick = [this](TDBGrid&) {
        if (!FDS->Active() || FDS->IsEmpty())
            return;
        // Edit() reaches the editor through AfterEdit. A cancelled period must not enter edit
        // state, so its editor is opened directly on the row in browse.
        if (FDS->FieldByName(QStringLiteral("DataCancel")).IsNull())
            FDS->Edit();
        else
            Editor();
    };
    if (TKywwNavButton* nova = Navegador->Button(nbsInsert))
        nova->setCaption(QStringLiteral("Nova"));
    // The new button's name is derived from the navigator's: navFrequenciaVigencia gives
    // navFrequenciaVigenciaCancelar.
    navCancelar =
        Navegador->InsertButton(Navegador->objectName() + QStringLiteral("Cancelar"), QStringLiteral("Cancelar"),
                                Navegador->style()->standardIcon(QStyle::SP_DialogCancelButton), nbsRefresh);
    navCancelar->OnClick = [this](QObject*) { Cancelar(); };
    AtualizarBotoes();
}

// The state test keeps a row that is being inserted or edited from being cancelled before it is
// posted.
bool TListaVigencias::PodeCancelar() const
{
    return FDS->Active() && !FDS->IsEmpty() && FDS->State() == TDataSetState::dsBrowse
           && FDS->FieldByName(QStringLiteral("DataCancel")).IsNull();
}

void TListaVigencias::AtualizarBotoes()
{
    // Scroll and open events can arrive before Ligar has created the button, so a null button is
    // skipped.
    if (navCancelar)
        navCancelar->setEnabled(PodeCancelar());
}

void TListaVigencias::Cancelar()
{
    // The condition is tested again because the button is refreshed on scroll and open, not when
    // the row enters edit state, and because this method is public.
    if (!CancelarAtivo || !PodeCancelar())
        return;
    DM->CancelarVigencia(FDS->FieldByName(QStringLiteral("Vigencia_Id")).AsInteger());
    // The row is re-read so that DataCancel is filled in. No scroll happens here, so the button
    // has to be refreshed by hand afterwards.
    FDS->RefreshRecord();
    AtualizarBotoes();
    // Cancelling has its own member flag, separate from the InvalidarCache flag that Cache() tests
    // after a write.
    if (FMembro.InvalidarCacheAoCancelar && Invalidar && FConfirmado())
        Invalidar();
}

void TListaVigencias::Guardar()
{
    // Bulk work (Tag = 1) skips this early check but still meets VerificarAlterar in Gravar.
    if (VerificarAlterar && FDS->Tag != 1)
        VerificarAlterar();
}

void TListaVigencias::VerificarSalvar()
{
    // Without VerificarPeriodo the one common rule left is that an end date needs a reason. The
    // text is trimmed, so a reason of blanks counts as missing.
    if (FMembro.VerificarPeriodo) {
        VerificarCamposVigencia(*FDS);
    } else {
        Field& fim = FDS->FieldByName(QStringLiteral("DataFinal"));
        Field& motivoFim = FDS->FieldByName(QStringLiteral("ObsFinal"));
        if (!fim.IsNull() && motivoFim.AsString().trimmed().isEmpty())
            RaiseFieldErrorFmt(&motivoFim, QStringLiteral("O campo '%s' não pode ficar em branco."),
                               {motivoFim.DisplayLabel()});
    }
    if (VerificarMembro)
        VerificarMembro();
    // Upper-casing comes after the checks, so VerificarMembro sees the texts as typed. Null and
    // empty values are skipped, which keeps a null from becoming an empty string.
    if (Maiusculas)
        for (const char* campo : {"ObsInicial", "ObsFinal"}) {
            Field& f = FDS->FieldByName(QLatin1String(campo));
            if (!f.IsNull() && !f.AsString().isEmpty())
                f.setAsString(f.AsString().toUpper());
        }
}

void TListaVigencias::Gravar(int Kind)
{
    // The freeze again, in the write's own transaction, so that a confirmation made meanwhile at
    // another workstation is refused.
    if (VerificarAlterar)
        VerificarAlterar();
    // A delete needs no overlap test, and its Vigencia row must wait until the link row that
    // refers to it is gone; DepoisGravar removes it.
    if (Kind == ukDelete)
        return;
    SqlConnection& c = *FDS->Connection();
    const auto valor = [this](const char* campo) { return FDS->FieldByName(QLatin1String(campo)).Value(); };
    // A new row has no Id yet, so null is passed; an edit passes its own Id to identify the row
    // under test.
    VerificarVigenciaSobreposta(c, FMembro, FDono(), Kind == ukInsert ? Variant::null() : valor("Id"),
                                valor("DataInicial"), valor("DataFinal"));
    // The period is inserted first because the link row needs its key. ForceValue is used since
    // Vigencia_Id is described as read-only.
    if (Kind == ukInsert)
        FDS->ForceValue(QStringLiteral("Vigencia_Id"),
                        Variant(InserirVigencia(c, valor("DataInicial"), valor("ObsInicial"), valor("DataFinal"),
                                                valor("ObsFinal"))));
    else
        AlterarVigencia(c, valor("Vigencia_Id").toInt(), valor("DataInicial"), valor("ObsInicial"), valor("DataFinal"),
                        valor("ObsFinal"));
}

void TListaVigencias::DepoisGravar(int Kind)
{
    if (Kind == ukDelete)
        ExcluirVigencia(*FDS->Connection(), FDS->FieldByName(QStringLiteral("Vigencia_Id")).AsInteger());
    if (FDS->Tag != 1)
        Cache();
}

void TListaVigencias::Cache()
{
    if (FMembro.InvalidarCache && Invalidar && FConfirmado())
        Invalidar();
}

// Reopening also fires AfterOpen, which brings the cancel button in line with the new current row.
void TListaVigencias::Seguir()
{
    FDS->Close();
    FDS->Open();
}
