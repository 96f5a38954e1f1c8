// The rules of the scale's assignment datasets, the trip list and its refresh, and the actions on
// the trip (map number, details, print) and on a row (cancellation with a reason).

#include "ClientDataSet.h"
#include "DataModule.h"
#include "Exception.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyRadioDlg.h"
#include "KySessionInfo.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KyZDataSet.h"
#include "Principal.h"
#include "uBaseAssDB.h"
#include "uCadViagem.h"
#include "uEvento.h"
#include "uParametro.h"
#include "uRSClientZeos.h"
#include "uViagemEscala.h"
#include "uDigitacaoCarroTransito.h"
#include "uViagemEscalaDlg.h"

#include <QAction>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>

namespace {

// False for a closed or empty dataset as well as for a valid row, so a caller that needs a live
// row must also ask TemLinhaEscala. Active is tested first so that FieldByName is reached only on
// an open dataset with a current row.
bool CanceladaEscala(DataSet& ds)
{
    return ds.Active() && !ds.IsEmpty() && !ds.FieldByName("DataCancel").IsNull();
}

bool TemLinhaEscala(DataSet& ds)
{
    return ds.Active() && !ds.IsEmpty();
}

// The SQL passed in must use :Viagem_Id as its only parameter and return a single number, since
// only that value is bound and only one scalar is read.
int ContarDaViagem(const QString& sql, int Viagem_Id)
{
    return KyScalar(DM->Connection, sql, {{"Viagem_Id", Viagem_Id}}).toInt();
}

} // namespace

// Attaches the rules to dataset events, so they run whichever path starts the insert, edit, post
// or delete, the dialogs included. A Before handler refuses by throwing, because it has no return
// value to report a refusal with.
void TFViagemEscala::RegrasEscala()
{
    // Vehicles: cancelled rows stay as they are.
    dsViagemVeiculo->BeforeInsert = [](DataSet&) { DM->ActionList.VerificarPermissao("actEscalarVeiculo"); };
    dsViagemVeiculo->BeforeDelete = [](DataSet&) { DM->ActionList.VerificarPermissao("actEscalarVeiculo"); };
    dsViagemVeiculo->BeforeEdit = [](DataSet& ds) {
        DM->ActionList.VerificarPermissao("actEscalarVeiculo");
        if (CanceladaEscala(ds))
            RaiseError(QStringLiteral("Não é permitido alterar."));
    };
    // The total is counted again by a query rather than decremented in the list, so it also picks
    // up other changes made to the trip since the list was loaded.
    dsViagemVeiculo->AfterDelete = [this](DataSet&) {
        AtualizarContagem("QtdVeiculo", escala::QtdVeiculoSemBaldeacao(DM->Connection, ViagemAtual()));
    };

    // Drivers: the stretch and the arrival-locality tests before a row is saved.
    dsViagemMotorista->BeforeInsert = [](DataSet&) { DM->ActionList.VerificarPermissao("actEscalarMotorista"); };
    // The type decides which tests apply. "Ponte" goes through both, "Dupla" stops after the
    // stretch conflict, and "Deslocamento" skips the conflict but still has its arrival locality
    // checked. The comparison ignores case.
    dsViagemMotorista->BeforePost = [this](DataSet& ds) {
        const QString tipo = ds.FieldByName("ViagemMotorista_Tipo").AsString();
        const bool deslocamento = tipo.compare(QStringLiteral("Deslocamento"), Qt::CaseInsensitive) == 0;
        const bool dupla = tipo.compare(QStringLiteral("Dupla"), Qt::CaseInsensitive) == 0;
        const QString origem = ds.FieldByName("SeccOrigem_Codigo").AsString();
        if (!deslocamento
            && escala::ConflitoTrecho(DM->Connection, ViagemAtual(), origem,
                                      ds.FieldByName("SeccDestino_Codigo").AsString()))
            RaiseFieldError(&ds.FieldByName("Motorista_Codigo"), QString::fromUtf8(escala::STrechoOcupado));
        if (dupla)
            return;
        const auto anterior = escala::LocalidadeAnteriorDiferente(
            DM->Connection, ds.FieldByName("Motorista_Id").AsInteger(), origem,
            GetParametro().AsInteger(QStringLiteral("QtdDiasDeViagensRealizadasPorMotoristaEscalado")));
        // An empty result means there is no differing locality to object to, so the row goes on to
        // be saved. Otherwise the result holds the locality shown in the message.
        if (!anterior)
            return;
        const QString texto =
            QStringLiteral("O motorista só poderá ser escalado na localidade de chegada da sua última "
                           "viagem.\rLocalidade de chegada anterior: ")
            + *anterior;
        // The same mismatch is an error for a user without this permission and only a question for
        // a user who has it.
        if (!DM->ActionList.Permitido("actPermitirEscalarMotoristaSemLocalidadeAnterior"))
            RaiseError(QStringLiteral("Operação não permitida!\r\r") + texto);
        // Answering no throws EAbort, which stops the post without adding a second error message.
        // A plain return here would let the row be saved.
        if (!ConfirmMsg(texto + QStringLiteral("\r\r")
                        + QStringLiteral("Deseja continuar e concluir a escala configurada atualmente?")))
            throw EAbort();
    };
    dsViagemMotorista->AfterPost = [this](DataSet&) {
        AtualizarContagem("QtdMotorista", escala::QtdMotorista(DM->Connection, ViagemAtual()));
    };
    // Takes the handler as it stands at this point, so this line has to stay below the one that
    // sets AfterPost.
    dsViagemMotorista->AfterDelete = dsViagemMotorista->AfterPost;

    // Conductors.
    dsViagemCobrador->BeforeInsert = [this](DataSet&) {
        // Tested before the permission, so on a direct trip each user gets the message about the
        // trip and not one about rights.
        if (!ViagemIntermediaria())
            RaiseError(QStringLiteral("Não pode incluir cobrador em viagem direta."));
        DM->ActionList.VerificarPermissao("actEscalarCobrador");
    };
    // Proposes the first stop only while the trip has no conductor in force. Cancelled ones are
    // left out of the count: with one conductor, already cancelled, the count is 0 and the stop is
    // proposed again; with one still active it is 1 and the stop stays blank.
    dsViagemCobrador->AfterInsert = [this](DataSet& ds) {
        const int ativos =
            ContarDaViagem(QStringLiteral("SELECT COUNT(*) FROM ViagemItem JOIN ViagemCobrador ON "
                                          "ViagemCobrador.ViagemItem_Id = ViagemItem.Id WHERE ViagemItem.Viagem_Id = "
                                          ":Viagem_Id AND   NOT EXISTS(SELECT * FROM ViagemCobradorCancel     WHERE "
                                          "ViagemCobradorCancel.ViagemCobrador_Id = ViagemCobrador.Id)"),
                           ViagemAtual());
        const TParadaViagem p = PrimeiraParada();
        // An Id of 0 means that no first stop was found, and then nothing is filled in.
        if (ativos == 0 && p.Id != 0) {
            // Id, code and name are set together so that the stop shown is the one the row points
            // to.
            dsViagemCobrador->ForceValue(QStringLiteral("ViagemItem_Id"), p.Id);
            dsViagemCobrador->ForceValue(QStringLiteral("Seccionamento_Codigo"), p.Codigo);
            dsViagemCobrador->ForceValue(QStringLiteral("Seccionamento_Nome"), p.Nome);
        }
        (void)ds;
    };
    dsViagemCobrador->BeforeEdit = [](DataSet& ds) {
        DM->ActionList.VerificarPermissao("actEscalarCobrador");
        if (CanceladaEscala(ds))
            RaiseError(QStringLiteral("Não é permitido alterar."));
    };
    dsViagemCobrador->BeforeDelete = [](DataSet&) { DM->ActionList.VerificarPermissao("actEscalarCobrador"); };
    // Refuses a second active conductor at the same stop, and the same person twice on one trip.
    // Both tests share one query, and conductors already cancelled do not count as duplicates.
    dsViagemCobrador->BeforePost = [this](DataSet& ds) {
        // %1 is replaced by one of the two fixed conditions below, while the values compared
        // travel as bound parameters. A new condition must name the same parameter as the bind
        // passed along with it.
        const QString sql = QStringLiteral(
            "SELECT EXISTS(SELECT * FROM ViagemCobrador JOIN ViagemItem ON ViagemItem.Id = "
            "ViagemCobrador.ViagemItem_Id "
            "WHERE ViagemItem.Viagem_Id = :Viagem_Id AND   %1 AND   (:ViagemCobrador_Id IS NULL OR ViagemCobrador.Id "
            "<> "
            ":ViagemCobrador_Id) AND   NOT EXISTS (SELECT * FROM ViagemCobradorCancel     WHERE ViagemCobrador_Id = "
            "ViagemCobrador.Id))");
        // Keeps a row from clashing with itself. When row 7 is edited, only rows with an Id other
        // than 7 are compared; when the Id is null, the IS NULL branch holds and the whole trip is
        // compared.
        const Variant id = ds.FieldByName("Id").IsNull() ? Variant::null() : Variant(ds.FieldByName("Id").AsInteger());
        const auto existe = [&](const QString& teste, const SqlBind& valor) {
            // The row Id is bound with an explicit ftInteger because it may be null, and a null
            // carries no type of its own.
            return KyScalar(DM->Connection, sql.arg(teste),
                            {{"Viagem_Id", ViagemAtual()}, {"ViagemCobrador_Id", id, ftInteger}, valor})
                       .toInt()
                   == 1;
        };
        if (existe(QStringLiteral("ViagemCobrador.ViagemItem_Id = :ViagemItem_Id"),
                   {"ViagemItem_Id", ds.FieldByName("ViagemItem_Id").Value()}))
            RaiseFieldErrorFmt(&ds.FieldByName("Seccionamento_Codigo"), QStringLiteral("Valor duplicado no campo '%s'"),
                               {Variant(QStringLiteral("Seccionamento"))});
        if (existe(QStringLiteral("ViagemCobrador.Pessoa_Id_Cobrador = :Cobrador_Id"),
                   {"Cobrador_Id", ds.FieldByName("Cobrador_Id").Value()}))
            RaiseFieldErrorFmt(&ds.FieldByName("Cobrador_Codigo"), QStringLiteral("Valor duplicado no campo '%s'"),
                               {Variant(QStringLiteral("Cobrador"))});
    };
    dsViagemCobrador->AfterPost = [this](DataSet&) {
        AtualizarContagem("QtdCobrador", escala::QtdCobrador(DM->Connection, ViagemAtual()));
    };
    dsViagemCobrador->AfterDelete = dsViagemCobrador->AfterPost;

    // Stretch map numbers.
    for (auto* evento : {&dsViagemVizo->BeforeInsert, &dsViagemVizo->BeforeEdit, &dsViagemVizo->BeforeDelete})
        *evento = [](DataSet&) { DM->ActionList.VerificarPermissao("actEscalarVizoViagemTrecho"); };
    // The origin is proposed for the first row only, the destination for each new row. On a trip
    // with stops A to D, the first row starts as A to D; the second has D as destination and
    // leaves the origin for the user. Unlike the conductor count, this one has no cancellation
    // filter.
    dsViagemVizo->AfterInsert = [this](DataSet&) {
        const int linhas =
            ContarDaViagem(QStringLiteral("SELECT COUNT(*) FROM ViagemItem JOIN ViagemVizo ON "
                                          "ViagemVizo.ViagemItem_Id_Origem = ViagemItem.Id WHERE ViagemItem.Viagem_Id "
                                          "= :Viagem_Id "),
                           ViagemAtual());
        const TParadaViagem primeira = PrimeiraParada(), ultima = UltimaParada();
        if (linhas == 0 && primeira.Id != 0) {
            dsViagemVizo->ForceValue(QStringLiteral("ItemOrigem_Id"), primeira.Id);
            dsViagemVizo->ForceValue(QStringLiteral("SeccOrigem_Codigo"), primeira.Codigo);
            dsViagemVizo->ForceValue(QStringLiteral("SeccOrigem_Nome"), primeira.Nome);
        }
        if (ultima.Id != 0) {
            dsViagemVizo->ForceValue(QStringLiteral("ItemDestino_Id"), ultima.Id);
            dsViagemVizo->ForceValue(QStringLiteral("SeccDestino_Codigo"), ultima.Codigo);
            dsViagemVizo->ForceValue(QStringLiteral("SeccDestino_Nome"), ultima.Nome);
        }
    };
}

// Writes one value into the current row of the trip list, which spares a full reload. The list
// must still be on the trip the value belongs to. It serves any column, and AlterarVizoViagem uses
// it for the map number.
void TFViagemEscala::AtualizarContagem(const char* Coluna, const Variant& Valor)
{
    if (!cdsViagem->Active() || cdsViagem->IsEmpty())
        return;
    // The earlier flag is kept and put back, rather than set to false, so a call made while a load
    // is in progress does not end that state early.
    const bool antes = FCarregando;
    FCarregando = true;
    cdsViagem->setReadOnly(false);
    // Armed before Edit, so the flag and the read-only state come back on each way out, including
    // when Edit itself throws.
    const auto fim = qScopeGuard([this, antes] {
        FCarregando = antes;
        cdsViagem->setReadOnly(true);
    });
    cdsViagem->Edit();
    try {
        cdsViagem->ForceValue(QLatin1String(Coluna), Valor);
        cdsViagem->Post();
    } catch (...) {
        // Leaves edit mode before the guard makes the list read-only again; otherwise the row
        // would stay half edited.
        cdsViagem->Cancel();
        throw;
    }
}

// Reloads the trip list for the current filter, sets up its columns again, and then lets the timer
// bring the assignments up to date.
void TFViagemEscala::CarregarViagens()
{
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
    // The query runs before the timer is stopped or the list closed, so if it fails the user keeps
    // the list already on screen.
    auto q = escala::AbrirViagens(DM->Connection, Filtro());
    TimerAtualizarEscala->stop();
    // Marks the list as loading while rows are replaced and the cursor moves. The inner block
    // exists so that the flag is already false when HabilitarBotoes and ReiniciarTimer run below.
    FCarregando = true;
    {
        const auto fim = qScopeGuard([this] { FCarregando = false; });
        cdsViagem->Close();
        cdsViagem->LoadFromDataSet(*q);
        struct Coluna {
            const char* campo;
            const char* rotulo;
            int largura;
            const char* formato;
        };
        // A null format leaves the display format of the field untouched.
        const Coluna colunas[] = {{"Linha_Codigo", "Linha", 5, nullptr},
                                  {"Viagem_Descricao", "Descrição", 30, nullptr},
                                  {"SeccOrigem_Codigo", "Início", 4, nullptr},
                                  {"Viagem_DataSaida", "Data", 5, nullptr},
                                  {"Viagem_HoraSaida", "Hora", 5, "hh:nn"},
                                  {"Viagem_Tipo", "Tp", 1, nullptr},
                                  {"Viagem_Intermediaria", "Int", 1, nullptr},
                                  {"Viagem_VizoViagem", "Vizo man.", 8, nullptr},
                                  {"Viagem_VizoEletronico", "Vizo elet.", 8, nullptr},
                                  {"TipoVeiculo_Descricao", "Tipo veículo", 10, nullptr},
                                  {"ViagemKmTotal", "Viagem Km", 10, "#,##0.0"},
                                  {"TotalReceitaKM", "Km Vendido", 10, "#,##0.0"},
                                  {"ReceitaPerc", "Receita %", 10, "#,##0.00"},
                                  {"KmTotal", "Km total", 10, "#,##0.0"},
                                  {"QtdPoltrona", "P", 3, nullptr},
                                  {"QtdMotorista", "M", 2, nullptr},
                                  {"QtdCobrador", "C", 2, nullptr},
                                  {"QtdVeiculo", "V", 2, nullptr},
                                  {"UltimoVeiculo", "Últ. veículo", 10, nullptr}};
        for (const Coluna& c : colunas) {
            Field& f = cdsViagem->FieldByName(c.campo);
            f.setDisplayLabel(QString::fromUtf8(c.rotulo));
            f.setDisplayWidth(c.largura);
            if (c.formato)
                f.setDisplayFormat(QString::fromLatin1(c.formato));
        }
        for (const char* oculto : {"Viagem_Id", "Linha_Tipo", "Linha_Empresa"})
            cdsViagem->FieldByName(oculto).setVisible(false);
        for (const char* centro :
             {"Viagem_Tipo", "Viagem_Intermediaria", "QtdPoltrona", "QtdVeiculo", "QtdMotorista", "QtdCobrador"})
            cdsViagem->FieldByName(centro).setAlignment(TAlignment::Center);
        // Only the displayed text changes here and in the handlers below. The field values stay
        // whole, so code that reads them, such as DigitarCarro, is not affected.
        cdsViagem->FieldByName("Viagem_DataSaida").OnGetText = std::bind_front(&TEvento::DiaMesGetText, &GetEvento());
        cdsViagem->FieldByName("Viagem_Tipo").OnGetText = [](Field& f, QString& t, bool) { t = f.AsString().left(1); };
        // Shows the number as S or N: 0 gives N, and any other value gives S.
        cdsViagem->FieldByName("Viagem_Intermediaria").OnGetText = [](Field& f, QString& t, bool) {
            t = f.AsInteger() != 0 ? QStringLiteral("S") : QStringLiteral("N");
        };
        // A zero count is shown as a blank cell, so 0 gives an empty text and 3 gives "3".
        for (const char* qtd : {"QtdPoltrona", "QtdMotorista", "QtdCobrador", "QtdVeiculo"})
            cdsViagem->FieldByName(qtd).OnGetText = [](Field& f, QString& t, bool) {
                t = f.AsInteger() == 0 ? QString() : QString::number(f.AsInteger());
            };
        // The grid must not change this list. AtualizarContagem lifts the lock for a single write
        // and sets it again.
        cdsViagem->setReadOnly(true);
        cdsViagem->First();
    }
    espera.Close();
    HabilitarBotoes();
    ReiniciarTimer();
}

// Each call starts the 200 ms wait afresh, so calls in quick succession push the tick back instead
// of adding more ticks.
void TFViagemEscala::ReiniciarTimer()
{
    TimerAtualizarEscala->setInterval(200);
    TimerAtualizarEscala->stop();
    TimerAtualizarEscala->start();
}

// The array order has to match the order of the tabs in pgcEscala. An index outside 0 to 4, such
// as the -1 Qt gives when there is no current tab, yields nullptr, which callers must test.
TKyZDataSet* TFViagemEscala::DataSetDaAba(int Aba) const
{
    TKyZDataSet* const ds[] = {dsViagemVeiculo, dsViagemMotorista, dsViagemCobrador, dsViagemVizo, dsViagemSmartphone};
    return Aba >= 0 && Aba < 5 ? ds[Aba] : nullptr;
}

// Closes the five assignment datasets and opens only the one on the visible tab, so hidden tabs
// cost no query. The methods that add rows therefore open their dataset themselves when it is
// closed.
void TFViagemEscala::AtualizarEscala()
{
    TKyZDataSet* const todos[] = {dsViagemVeiculo, dsViagemMotorista, dsViagemCobrador, dsViagemVizo,
                                  dsViagemSmartphone};
    for (TKyZDataSet* ds : todos)
        ds->DisableControls();
    // Each DisableControls needs its matching EnableControls, also on the early return without a
    // trip and when Open throws. The buttons are judged last, once the datasets have reached their
    // final state.
    const auto fim = qScopeGuard([&todos, this] {
        for (TKyZDataSet* ds : todos)
            ds->EnableControls();
        HabilitarBotoes();
    });
    // Closed before the trip is tested, so with no trip selected the rows of the previous one do
    // not stay on screen.
    for (TKyZDataSet* ds : todos)
        ds->Close();
    if (ViagemAtual() == 0)
        return;
    if (TKyZDataSet* ds = DataSetDaAba(pgcEscala->currentIndex()))
        ds->Open();
}

// Derives the button states from the current trip, the permissions and the open datasets. It must
// run again after anything that changes one of these. A closed dataset counts as having no row, so
// its cancel button is disabled.
void TFViagemEscala::HabilitarBotoes()
{
    const bool viagem = ViagemAtual() != 0;
    btnAlterarVizo->setEnabled(viagem);
    // Either the main window or its menu entry may be absent, and the button is then hidden.
    // Otherwise it follows the visibility and enabled state of the menu entry.
    const QAction* cadastro = FPrincipal ? FPrincipal->ItemMenu(QStringLiteral("mniCadViagem")) : nullptr;
    btnDetalhes->setVisible(cadastro && cadastro->isVisible());
    btnDetalhes->setEnabled(cadastro && cadastro->isVisible() && cadastro->isEnabled() && viagem);
    btnImprimir->setEnabled(viagem);
    // The entry is offered only to users who may open its screen.
    btnDigitarCarro->setVisible(DigitacaoCarroTransitoPermitida());
    btnDigitarCarro->setEnabled(viagem && DigitacaoCarroTransitoPermitida());
    const auto ativa = [](TKyZDataSet* ds) { return TemLinhaEscala(*ds) && !CanceladaEscala(*ds); };
    btnVeiculoCancelar->setEnabled(ativa(dsViagemVeiculo));
    btnMotoristaCancelar->setEnabled(ativa(dsViagemMotorista));
    btnCobradorCancelar->setEnabled(ativa(dsViagemCobrador));
    // The row test comes first so that TrocaVeiculo is read only when there is a current row.
    const bool troca =
        TemLinhaEscala(*dsViagemVeiculo) && dsViagemVeiculo->FieldByName("TrocaVeiculo").AsInteger() == 1;
    btnVeiculoBaldeacao->setEnabled(troca);
    btnVeiculoClassificacao->setEnabled(troca && DM->ActionList.Permitido("actInformarClassificacaoTecnica"));
}

// ---- Drivers

void TFViagemEscala::NovoMotorista()
{
    if (ViagemAtual() == 0)
        return;
    if (!dsViagemMotorista->Active())
        dsViagemMotorista->Open();
    // Appending before the question makes BeforeInsert check the permission first, so a user
    // without it is not asked to choose. In return, each exit below that gives up the row has to
    // cancel it.
    dsViagemMotorista->Append();
    int opcao = 0;
    if (!TKyRadioDlg::ClassExecute(QStringLiteral("Escolha uma opção"),
                                   {QStringLiteral("Motorista em Ponte"), QStringLiteral("Motorista em Dupla"),
                                    QStringLiteral("Motorista em Deslocamento")},
                                   opcao)) {
        dsViagemMotorista->Cancel();
        return;
    }
    // The pair has a dialog of its own, so the row just appended is dropped before it opens. The
    // full refresh afterwards shows what that dialog stored.
    if (opcao == 1) {
        dsViagemMotorista->Cancel();
        ExecutarViagemMotoristaDuplaDlg(this, QStringLiteral("Dupla"));
        dsViagemMotorista->RefreshAll();
        return;
    }
    // The option number follows the order of the list above: 0 is Ponte, 1 has already returned,
    // and 2 is Deslocamento.
    const QString tipo = opcao == 0 ? QStringLiteral("Ponte") : QStringLiteral("Deslocamento");
    const int ativos =
        ContarDaViagem(QStringLiteral("SELECT COUNT(*) FROM ViagemItem JOIN ViagemMotorista ON "
                                      "ViagemMotorista.ViagemItem_Id_Origem = ViagemItem.Id WHERE "
                                      "ViagemItem.Viagem_Id = :Viagem_Id AND   NOT EXISTS(SELECT * FROM "
                                      "ViagemMotoristaCancel     WHERE ViagemMotoristaCancel.ViagemMotorista_Id = "
                                      "ViagemMotorista.Id)"),
                       ViagemAtual());
    const TParadaViagem primeira = PrimeiraParada(), ultima = UltimaParada();
    // Only a trip with no active driver has the origin proposed; from the second driver on, the
    // user chooses where the stretch starts. The last stop is proposed as destination in either
    // case.
    if (ativos == 0 && primeira.Id != 0) {
        dsViagemMotorista->ForceValue(QStringLiteral("ItemOrigem_Id"), primeira.Id);
        dsViagemMotorista->ForceValue(QStringLiteral("SeccOrigem_Codigo"), primeira.Codigo);
        dsViagemMotorista->ForceValue(QStringLiteral("SeccOrigem_Nome"), primeira.Nome);
    }
    if (ultima.Id != 0) {
        dsViagemMotorista->ForceValue(QStringLiteral("ItemDestino_Id"), ultima.Id);
        dsViagemMotorista->ForceValue(QStringLiteral("SeccDestino_Codigo"), ultima.Codigo);
        dsViagemMotorista->ForceValue(QStringLiteral("SeccDestino_Nome"), ultima.Nome);
    }
    dsViagemMotorista->ForceValue(QStringLiteral("ViagemMotorista_Tipo"), tipo);
    dsViagemMotorista->ForceValue(QStringLiteral("ViagemMotorista_Situacao"),
                                  opcao == 0 ? QStringLiteral("Dirigindo") : QStringLiteral("Repouso"));
    dsViagemMotorista->ForceValue(QStringLiteral("ViagemMotorista_Alternancia"), QStringLiteral("Seccionamento"));
    // The row is still pending here. The conflict and locality tests run in BeforePost, when it is
    // saved.
    ExecutarViagemMotoristaDlg(this, tipo);
}

void TFViagemEscala::CancelarMotorista()
{
    DM->ActionList.VerificarPermissao("actEscalarMotorista");
    if (!TemLinhaEscala(*dsViagemMotorista))
        return;
    const int id = dsViagemMotorista->FieldByName("Id").AsInteger();
    // Asks the database instead of the open row, which may have been read before someone else
    // cancelled the same assignment.
    if (KyScalar(
            DM->Connection,
            QStringLiteral(
                "SELECT EXISTS(SELECT * FROM ViagemMotoristaCancel WHERE ViagemMotorista_Id = :ViagemMotorista_Id)"),
            {{"ViagemMotorista_Id", id}})
            .toInt()
        == 1)
        RaiseError(QString::fromUtf8(escala::SJaCancelado));
    int opcao = 0;
    const bool ok = TKyRadioDlg::ClassExecute(QStringLiteral("Escolha uma opção"),
                                              {QStringLiteral("Cancelar a escala com trecho completo"),
                                               QStringLiteral("Cancelar a escala com trecho parcial")},
                                              opcao);
    TViagemMotoristaCancel d;
    const auto campo = [this](const char* n) -> Field& { return dsViagemMotorista->FieldByName(n); };
    d.Id = id;
    d.Viagem_Id = ViagemAtual();
    d.Motorista_Id = campo("Motorista_Id").AsInteger();
    d.Motorista_Codigo = campo("Motorista_Codigo").AsString();
    d.Motorista_Nome = campo("Motorista_NomeUsual").AsString();
    // The stop handed to the dialog is the destination of the assigned stretch, not its origin.
    d.Seccionamento_Codigo = campo("SeccDestino_Codigo").AsString();
    d.Seccionamento_Nome = campo("SeccDestino_Nome").AsString();
    d.Seccionamento_ItemDestinoId = campo("ItemDestino_Id").AsInteger();
    d.TipoDeEscala = campo("ViagemMotorista_Tipo").AsString();
    d.TipoDeEscalaDupla = escala::MembroDeDupla(DM->Connection, id);
    // True only when the choice was confirmed with the first option. Testing opcao alone is not
    // enough, because it also starts at 0.
    d.CancelamentoCompleto = ok && opcao == 0;
    ExecutarViagemMotoristaCancelarDlg(d);
    // A pair involves more than the current row, so the whole tab is reloaded. For a single
    // driver, refreshing the one record is enough and leaves the other rows alone.
    if (d.TipoDeEscalaDupla)
        AtualizarEscala();
    else
        dsViagemMotorista->RefreshRecord();
}

// ---- Conductors, stretch maps, smartphone

void TFViagemEscala::NovoCobrador()
{
    if (ViagemAtual() == 0)
        return;
    // The dataset is closed when its tab was not the visible one at the last AtualizarEscala.
    if (!dsViagemCobrador->Active())
        dsViagemCobrador->Open();
    // Append fires the handlers from RegrasEscala, so the dialog opens with the first stop already
    // filled in when the trip has no active conductor.
    dsViagemCobrador->Append();
    ExecutarViagemCobradorDlg(this);
}

void TFViagemEscala::AlterarCobrador()
{
    if (!TemLinhaEscala(*dsViagemCobrador))
        return;
    // Edit runs BeforeEdit, so a cancelled row is refused before the dialog appears.
    dsViagemCobrador->Edit();
    ExecutarViagemCobradorDlg(this);
}

void TFViagemEscala::NovoVizo()
{
    if (ViagemAtual() == 0)
        return;
    if (!dsViagemVizo->Active())
        dsViagemVizo->Open();
    dsViagemVizo->Append();
    ExecutarViagemVizoDlg(this);
}

void TFViagemEscala::AlterarVizoTrecho()
{
    if (!TemLinhaEscala(*dsViagemVizo))
        return;
    dsViagemVizo->Edit();
    ExecutarViagemVizoDlg(this);
}

void TFViagemEscala::NovoSmartphone()
{
    if (ViagemAtual() == 0)
        return;
    if (!dsViagemSmartphone->Active())
        dsViagemSmartphone->Open();
    const int linhas =
        ContarDaViagem(QStringLiteral("SELECT COUNT(*) FROM ViagemItem JOIN ViagemSmartphone ON "
                                      "ViagemSmartphone.ViagemItem_Id = ViagemItem.Id WHERE ViagemItem.Viagem_Id = "
                                      ":Viagem_Id "),
                       ViagemAtual());
    // Only with no rows and a known first stop does the dialog receive false. With one row already
    // there, or no first stop, it receives true, as it does when editing.
    const bool primeiro = linhas == 0 && PrimeiraParada().Id != 0;
    dsViagemSmartphone->Append();
    ExecutarViagemSmartphoneDlg(this, !primeiro);
}

void TFViagemEscala::AlterarSmartphone()
{
    if (!TemLinhaEscala(*dsViagemSmartphone))
        return;
    dsViagemSmartphone->Edit();
    ExecutarViagemSmartphoneDlg(this, true);
}

// Shared by vehicles and conductors: any type other than Veiculo is handled as a conductor, in the
// permission as well as in the dataset. A new type would need its own branch in both places.
void TFViagemEscala::CancelarComMotivo(escala::TCancelavel Tipo)
{
    const bool veiculo = Tipo == escala::TCancelavel::Veiculo;
    DM->ActionList.VerificarPermissao(veiculo ? "actEscalarVeiculo" : "actEscalarCobrador");
    TKyZDataSet* ds = veiculo ? dsViagemVeiculo : dsViagemCobrador;
    if (!TemLinhaEscala(*ds))
        return;
    TKyEditDlg dlg;
    dlg.setTitle(QStringLiteral("Cancelar"));
    dlg.setCaption(QStringLiteral("Motivo"));
    dlg.setMaxLength(100);
    // Together with the trimming, this asks for a reason that is more than blanks; its length is
    // limited to 100 characters.
    dlg.setRequired(true);
    dlg.setTrimText(true);
    dlg.setEditWidth(300);
    if (!dlg.Execute())
        return;
    if (!WarningConfirmMsg(QStringLiteral("Deseja realmente cancelar este registro?")))
        return;
    // The namespace prefix is required, since the plain name would find this method and not the
    // function that stores the cancellation.
    escala::CancelarComMotivo(DM->Connection, Tipo, ds->FieldByName("Id").AsInteger(), dlg.Value(),
                              GetSession().GetAsInteger("Usuario_Id"));
    // The row is read again before the buttons are judged, so that HabilitarBotoes sees its stored
    // cancellation state.
    ds->RefreshRecord();
    HabilitarBotoes();
}

// ---- Trip actions

void TFViagemEscala::AlterarVizoViagem()
{
    DM->ActionList.VerificarPermissao("actAlterarVizoViagem");
    // Kept in a variable so that the read, the write and the final query all refer to the same
    // trip.
    const int id = ViagemAtual();
    TKyZDataSet viagem;
    viagem.setConnection(&DM->Connection);
    viagem.setIdField(QStringLiteral("Id"));
    // clang-format off
    viagem.Metadata().Describe({.TableName = "Viagem", .Filter = "Viagem.Id = :Id"}, {
        {.FieldName = "Id", .Origin = "Viagem.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
        {.FieldName = "VizoViagem", .Origin = "Viagem.VizoViagem", .DataType = ftInteger, .Flags = ffModify | ffHistory},
    });
    // clang-format on
    viagem.Params().Add(QStringLiteral("Id"));
    viagem.ParamByName("Id").setAsInteger(id);
    viagem.Open();
    // The trip may have been removed since the list was loaded.
    if (viagem.IsEmpty())
        RaiseError(QStringLiteral("Viagem não cadastrada ou indisponível."));
    TKyIntDlg dlg;
    dlg.setTitle(QStringLiteral("Vizo da viagem"));
    dlg.setCaption(QStringLiteral("Número do vizo"));
    // A number must be 1 or more, but the field may be left blank, which is how an existing map
    // number is cleared.
    dlg.setMinValue(1);
    dlg.setCheckMin(true);
    dlg.setRequired(false);
    const Field& atual = viagem.FieldByName("VizoViagem");
    dlg.setIsNull(atual.IsNull());
    if (!atual.IsNull())
        dlg.setValue(atual.AsInteger());
    if (!dlg.Execute())
        return;
    // A blank answer is stored as null and not as 0.
    viagem.PostValue(QStringLiteral("VizoViagem"), dlg.IsNull() ? Variant::null() : Variant(dlg.Value()));
    // The list holds its own copy of the trip, so the stored value is read back and written to its
    // current row.
    AtualizarContagem(
        "Viagem_VizoViagem",
        KyScalar(DM->Connection, QStringLiteral("SELECT VizoViagem FROM Viagem WHERE Id = :Id"), {{"Id", id}}));
}

void TFViagemEscala::DigitarCarro()
{
    // Repeats the conditions that enable the button, so the rule also holds if the method is
    // reached another way.
    if (ViagemAtual() == 0 || !DigitacaoCarroTransitoPermitida())
        return;
    AbrirDigitacaoCarroTransito(cdsViagem->FieldByName(QStringLiteral("Viagem_VizoViagem")).AsInteger(), false);
}

void TFViagemEscala::Detalhes()
{
    // The button state is worked out afresh and then used as the access test, so the rule taken
    // from the menu entry stays in one place.
    HabilitarBotoes();
    if (!btnDetalhes->isVisible() || !btnDetalhes->isEnabled())
        return;
    TFBaseAssDB::ClassExibir<TFCadViagem>(QStringLiteral("Viagem.Id = ") + QString::number(ViagemAtual()));
}

void TFViagemEscala::Imprimir()
{
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
    // Queries again with the filter of the list, so the print reflects the database at this moment
    // and may differ from the rows on screen.
    auto q = escala::AbrirImpressao(DM->Connection, Filtro());
    TKyClientDataSet tabela;
    escala::MontarTabelaImpressao(*q, tabela);
    espera.Close();
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(129);
    // The report receives a pointer to this local table, which therefore has to live until Execute
    // returns.
    rs.setDataSet(&tabela);
    rs.Execute();
}
