/*
 * Edits one yearly range of days at a time, given by a start and an end day and month. The
 * constructor builds the pages and the cycle object, FormCreate links the pages to their datasets,
 * and Preparar describes the fields and opens the master dataset on a filter that matches no
 * record. A record appears when one is inserted or picked through the search, which replaces that
 * filter. The pending and confirmed states, their page and their menu are left to FCiclo, which
 * shares this form.
 */
#include "uCadPeriodoSazonal.h"

#include "KyDB.h"
#include "KyDBCtrls.h"
#include "KyFormUtils.h"
#include "KyZDataSet.h"
#include "PeriodosSazonais.h"
#include "uBusca.h"
#include "uCicloRegra.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uRegistros.h"

#include <QAction>

TFCadPeriodoSazonal::TFCadPeriodoSazonal(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadPeriodoSazonal"));
    setWindowTitle(QStringLiteral("Período sazonal"));
    resize(640, 420);
    FCiclo = new TCicloRegra(this, VariacaoPeriodoSazonal());
    // The layout takes plain char pointers, so the UTF-8 bytes must outlive this lambda. The
    // static list owns them for the whole run, while the returned vector holds only pointers into
    // it. With a local list both month combos would be given dangling pointers.
    const auto meses = [] {
        std::vector<const char*> nomes;
        static const QList<QByteArray> textos = [] {
            QList<QByteArray> t;
            for (const QString& m : NomesMeses())
                t << m.toUtf8();
            return t;
        }();
        for (const QByteArray& t : textos)
            nomes.push_back(t.constData());
        return nomes;
    }();
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Cadastro e manutenção do período sazonal.", .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8, .ReadOnly = true,
             .TabStop = false, .Into = &edtId},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição", .Beside = true,
             .CharCase = ecUpperCase, .Into = &edtDescricao},
            {.Kind = ckEdit, .Name = "edtConfirmado", .Field = "Confirmado", .Caption = "Confirmado?", .Width = 8,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtConfirmado},
            {.Kind = ckEdit, .Name = "edtDiaInicial", .Field = "DiaInicial", .Caption = "Dia inicial", .Width = 6,
             .Into = &edtDiaInicial},
            {.Kind = ckComboBox, .Name = "cbxMesInicial", .Field = "MesInicial", .Caption = "Mês inicial", .Width = 14,
             .Beside = true, .Items = meses, .Style = csDropDownList, .Into = &cbxMesInicial},
            {.Kind = ckEdit, .Name = "edtDiaFinal", .Field = "DiaFinal", .Caption = "Dia final", .Width = 6,
             .Into = &edtDiaFinal},
            {.Kind = ckComboBox, .Name = "cbxMesFinal", .Field = "MesFinal", .Caption = "Mês final", .Width = 14,
             .Beside = true, .Items = meses, .Style = csDropDownList, .Into = &cbxMesFinal},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    // Periods are reached one at a time, through "Localizar".
    for (QAction* a : {mniMostrarTodosRegistros, mniFiltroPersonalizado, mniFiltroSQL})
        a->setVisible(false);
    // FormCreate links pagSituacao, so this page has to be made here, before it runs.
    FCiclo->CriarPaginaSituacao("Situação", "Situação do período sazonal");
    FCiclo->CriarMenu();
}

// Runs after the constructor because it needs the pages and FCiclo to exist already. Preparar
// comes last, so the datasets are opened with the page links in place.
void TFCadPeriodoSazonal::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(FCiclo->pagSituacao, {FCiclo->dsSituacao}, {paOpen, paClose});
    Preparar();
}

void TFCadPeriodoSazonal::VerificarAlterar()
{
    FCiclo->VerificarAlterar();
}

void TFCadPeriodoSazonal::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // The address of this object is stored in the callbacks of Confirmado, so it has to live as
    // long as the dataset's metadata.
    TEvento& evento = GetEvento();
    // Shared by the fields the user fills in: all are required and kept in the history. Confirmado
    // does not use it: it is read-only with a default of 0, so a new period starts as pending.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory | ffRequired;
    // Taken once, when the form is prepared, and used as the default of both months. A form left
    // open past the end of a month keeps offering the earlier one.
    const Variant mesAtual(TDateTime::today().decode().month);
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "PeriodoSazonal", .Filter = "PeriodoSazonal.Id IS NULL",
                                   .Order = "PeriodoSazonal.Id"}, {
        {.FieldName = "Id", .Origin = "PeriodoSazonal.Id", .DataType = ftInteger, .DisplayLabel = "Id",
         .DisplayWidth = 5, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "PeriodoSazonal.Descricao", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Descrição", .DisplayWidth = 40, .Flags = editado},
        {.FieldName = "Confirmado", .Origin = "PeriodoSazonal.Confirmado", .DataType = ftInteger,
         .Alignment = faRight, .DisplayLabel = "Confirmado?", .DefaultValue = 0, .Flags = ffReadOnly | ffHistory,
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento)},
        {.FieldName = "DiaInicial", .Origin = "PeriodoSazonal.DiaInicial", .DataType = ftInteger,
         .DisplayLabel = "Dia inicial", .Flags = editado},
        {.FieldName = "MesInicial", .Origin = "PeriodoSazonal.MesInicial", .DataType = ftInteger,
         .DisplayLabel = "Mês inicial", .DefaultValue = mesAtual, .Flags = editado,
         .OnGetText = MesGetText, .OnSetText = MesSetText},
        {.FieldName = "DiaFinal", .Origin = "PeriodoSazonal.DiaFinal", .DataType = ftInteger,
         .DisplayLabel = "Dia final", .Flags = editado},
        {.FieldName = "MesFinal", .Origin = "PeriodoSazonal.MesFinal", .DataType = ftInteger,
         .DisplayLabel = "Mês final", .DefaultValue = mesAtual, .Flags = editado,
         .OnGetText = MesGetText, .OnSetText = MesSetText},
    });
    // clang-format on
    // The days' check before the required fields', in the order the screen names them.
    FEventosPeriodo.Ligar(dsMestre->BeforeRequired, [this](DataSet&) {
        // Either day can still be empty here, since the required fields have not been checked yet.
        VerificarDiasPeriodo(dsMestre->FieldByName(QStringLiteral("DiaInicial")).Value(),
                             dsMestre->FieldByName(QStringLiteral("DiaFinal")).Value());
    });
    // Comes after the fields are described and the day check is connected, and before the master
    // dataset opens.
    FCiclo->Preparar();
    dsMestre->Open();
}

// The search fills p only when it returns true, so giving up leaves the current record on screen.
// Choosing the period with Id 12 filters by "PeriodoSazonal.Id = 12"; the id is an integer, so it
// needs no quoting.
void TFCadPeriodoSazonal::navMestreLocalizarClick()
{
    TPeriodoSazonal p;
    if (GetBusca().PeriodoSazonal(p, QString()))
        Filtrar(dsMestre, QStringLiteral("PeriodoSazonal.Id = ") + QString::number(p.Id));
}

TFCadPeriodoSazonal* ExibirCadPeriodoSazonal()
{
    return ShowForm<TFCadPeriodoSazonal>(nullptr);
}
