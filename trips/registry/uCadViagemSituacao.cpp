// The trip registry's situations page: the trip's situation history, the newest row last and
// current, and "Nova" through the situation dialog. Situations are only appended.

#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "uAtualizarViagem.h"
#include "uCadViagem.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uViagemSituacaoDlg.h"

#include <QStyle>

// Lists the trip's situations in a grid that takes no typing and adds new ones by way of a dialog
// or AdicionarSituacao. The columns are described as read-only, so the dataset serves for display
// while TAtualizarViagem does the writing in AdicionarSituacao. A new row shows up when
// navSituacaoNovaClick closes and reopens dsSituacao, whose AfterOpen then moves to the last one.
// CriarPaginaSituacao must run before PrepararSituacao.
void TFCadViagem::CriarPaginaSituacao()
{
    dsSituacao = CriarDetalhe("Situacao", dtsSituacao, QStringLiteral("Viagem_Id"));
    TKywwDBNavigator* nav = nullptr;
    // clang-format off
    pagSituacao = MontarPagina(this, {.Name = "pagSituacao", .Title = "Situação", .Subtitle = "Situação da viagem.",
        .Source = dtsSituacao,
        .Rows = {{.Kind = ckNavigator, .Name = "navSituacao", .Buttons = {nbsRefresh}, .Into = &nav},
                 {.Kind = ckGrid, .Name = "grdSituacao", .Into = &grdSituacao}}});
    // clang-format on
    grdSituacao->setReadOnly(true);
    navSituacaoNova = nav->AddButton(QStringLiteral("navSituacaoNova"), QStringLiteral("Nova"),
                                     nav->style()->standardIcon(QStyle::SP_FileIcon));
    navSituacaoNova->setToolTip(QStringLiteral("Inserir um novo registro"));
    // Shared by the button and the Insert key. It catches every exception and passes it to
    // HandleControlException, so none escapes into Qt's event handling.
    const auto nova = [this] {
        try {
            navSituacaoNovaClick();
        } catch (...) {
            HandleControlException();
        }
    };
    // The handlers copy nova, because the local lambda is gone once this method returns.
    navSituacaoNova->OnClick = [nova](QObject*) { nova(); };
    grdSituacao->OnKeyDown = [nova](TDBGrid&, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_Insert) {
            Key = 0;
            nova();
        }
    };
}

// Describes the history's columns. Section and user are joined with LEFT JOIN, so a situation
// recorded without a section is listed too, and ordering by Id puts the latest insertion at the
// end, where AfterOpen places the cursor.
void TFCadViagem::PrepararSituacao()
{
    TEvento& evento = GetEvento();
    // clang-format off
    // A user no longer registered still shows in the history, without a name.
    dsSituacao->Metadata().Describe({.TableName = "ViagemSituacao",
        .Joins = "LEFT JOIN Usuarios ON Usuarios.IdUser = ViagemSituacao.Usuario_Id "
                 "LEFT JOIN Seccionamento ON Seccionamento.Id = ViagemSituacao.Seccionamento_Id",
        .Order = "ViagemSituacao.Id"}, {
        {.FieldName = "Id", .Origin = "ViagemSituacao.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "Viagem_Id", .Origin = "ViagemSituacao.Viagem_Id", .DataType = ftInteger,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "Situacao", .Origin = "ViagemSituacao.Situacao", .DataType = ftString,
         .DisplayLabel = "Situação", .DisplayWidth = 10, .Flags = ffReadOnly},
        {.FieldName = "DataSituacao", .Origin = "ViagemSituacao.DataSituacao", .DataType = ftDate,
         .DisplayLabel = "Data", .DisplayWidth = 10, .Flags = ffReadOnly,
         .OnGetText = std::bind_front(&TEvento::DataGetText, &evento)},
        {.FieldName = "HoraSituacao", .Origin = "ViagemSituacao.HoraSituacao", .DataType = ftTime,
         .DisplayLabel = "Hora", .DisplayWidth = 8, .Flags = ffReadOnly,
         .OnGetText = std::bind_front(&TEvento::HoraGetText, &evento)},
        {.FieldName = "Usuario", .Origin = "Usuarios.Nome", .DataType = ftString, .DisplayLabel = "Usuário",
         .DisplayWidth = 19, .Flags = ffReadOnly},
        {.FieldName = "Obs", .Origin = "ViagemSituacao.Obs", .DataType = ftString, .DisplayLabel = "Observação",
         .DisplayWidth = 17, .Flags = ffReadOnly},
        {.FieldName = "Seccionamento", .Origin = "Seccionamento.Nome", .DataType = ftString,
         .DisplayLabel = "Seccionamento", .DisplayWidth = 18, .Flags = ffReadOnly},
        {.FieldName = "TipoBloqueio", .Origin = "ViagemSituacao.TipoBloqueio", .DataType = ftString,
         .DisplayLabel = "Tipo de bloqueio", .DisplayWidth = 10, .Flags = ffReadOnly},
    });
    // clang-format on
    dsSituacao->AfterOpen = [this](DataSet&) { dsSituacao->Last(); };
}

// Runs the situation dialog for the current trip and then shows the result.
void TFCadViagem::navSituacaoNovaClick()
{
    if (ViagemAtual() == 0)
        return;
    // A false result means that nothing was added, so the grid keeps its rows and its position.
    if (!AdicionarSituacaoViagem(this))
        return;
    // The dataset is closed and reopened, not just refreshed, because moving to the newest row
    // hangs on AfterOpen.
    if (dsSituacao->Active())
        dsSituacao->Close();
    dsSituacao->Open();
}

// Adds a situation to the current trip, refusing one that merely repeats the latest. Unlike the
// click handlers, it raises an error when there is no trip, so a caller cannot mistake that for
// success.
void TFCadViagem::AdicionarSituacao(const QString& Situacao, const QString& TipoBloqueio, int Seccionamento_Id,
                                    const QString& Obs)
{
    const int id = ViagemAtual();
    if (id == 0)
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    // The highest Id is the current situation. It is read from the database because dsSituacao may
    // be closed or out of date.
    auto q = KyOpenQuery(*dsMestre->Connection(),
                         QStringLiteral("SELECT Situacao, TipoBloqueio FROM ViagemSituacao WHERE Viagem_Id = :Viagem_Id"
                                        " ORDER BY Id DESC LIMIT 1"),
                         {{"Viagem_Id", id}});
    // A trip with no situation yet has nothing to repeat, so the first one goes straight through.
    if (!q->Eof()) {
        // Ignores case and outer spaces, so " aberta" counts as equal to "Aberta".
        const auto igual = [](const QString& a, const QString& b) {
            return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
        };
        // The blocking type matters only when one is given. If the trip is in X with type A, then
        // X with A or with no type is refused, while X with type B is accepted as a change.
        if (igual(Situacao, q->FieldAt(0).AsString())
            && (TipoBloqueio.trimmed().isEmpty() || igual(TipoBloqueio, q->FieldAt(1).AsString())))
            RaiseError(QStringLiteral("Esta situação já está ativa."));
    }
    // Here the note comes before the section's id, the reverse of this method's own parameters.
    TAtualizarViagem::ClassAdicionarSituacao({id}, true, Situacao, TipoBloqueio, Obs, Seccionamento_Id);
    if (Confirmado())
        DM->InvalidarHorarioCache();
}
