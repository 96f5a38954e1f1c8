// The vehicle assignment dialog and the technical classification of a transshipment, offscreen over
// the real tables: the first vehicle of a trip, a second one at the origin, a change forced at an
// intermediate stop with its checks, the continuing vehicle asked on a non-road line (cancelling
// writes nothing), the single reason, an edit keeping the technical reasons; then the
// classification's guards.

#include "KyDBClient.h"
#include "KyDB.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyStdCtrls.h"
#include "uBaldeacaoItemClassificacaoDlg.h"
#include "uMsgDadosDlg.h"
#include "uViagemVeiculoDlg.h"

#include "veiculos_apoio.h"

#include <QCheckBox>

namespace veiculos {
namespace {

using kyforms::Erro;

// Runs the step on the dialog once it is up; then the dialog is closed, once a close the step asked
// for (OK) has had its turn.
template <class D, class F> void NoDialogo(F&& passo)
{
    // The step waits until a modal dialog is up, so NoDialogo has to be called before the call
    // that opens the dialog. That call then blocks while the step runs inside it.
    whenModal([passo = std::forward<F>(passo)](QWidget* w) mutable {
        auto* d = qobject_cast<D*>(w);
        // The cast gives null if another dialog came up; the step then ends here instead of
        // running on a null pointer.
        ASSERT_NE(d, nullptr);
        passo(d);
        // Queued, so the close waits for a later turn of the event loop. With d as the context
        // object, the call is dropped if the dialog has been destroyed by then.
        QMetaObject::invokeMethod(
            d, [d] { closeIfOpen(*d); }, Qt::QueuedConnection);
    });
}

// Enters a value as text, so the field's lookup and checks run as they do for typed input and a
// refusal comes out of here as an exception. The dataset must be in an editing state first.
void Digitar(DataSet* ds, const char* campo, const QString& texto)
{
    ds->EnsureEditing();
    ds->FieldByName(campo).setText(texto);
}

// These tests place earlier vehicles with Escalar, plan the user's steps with NoDialogo and then
// open the dialog through the service or a function such as EscalarVeiculo. The tables are read
// only after that call returns, because the save depends on how the dialog was closed.
class EscalaVeiculo : public VeiculoTeste {
protected:
    // Counts the other vehicles recorded along with an assignment; 0 means that it has no
    // companion.
    int Companheiros(int viagemVeiculo)
    {
        return Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemVeiculoVeiculo WHERE ViagemVeiculo_Id = :V"),
                      {{"V", viagemVeiculo}});
    }
    // Ids grow with each insert, so the highest one is the assignment just saved. Call it right
    // after the save, before another row is added.
    int UltimaEscala() { return Contar(QStringLiteral("SELECT MAX(Id) FROM ViagemVeiculo")); }
};

TEST_F(EscalaVeiculo, OPrimeiroVeiculoDaViagemSemTrocaNemAcompanhante)
{
    // Has to exist before the service is called, so that an error reported during the save ends up
    // in its list.
    kyforms::Mensagens mensagens;
    NoDialogo<TFViagemVeiculoDlg>([&](TFViagemVeiculoDlg* d) {
        // The stop comes from the item passed to Novo, the one at ORIGEM, before anything is
        // typed.
        EXPECT_EQ(d->cdsEscala->FieldByName("Seccionamento_Codigo").AsString(), QStringLiteral("0001"));
        EXPECT_EQ(d->cdsEscala->FieldByName("Seccionamento_Nome").AsString(), QStringLiteral("ORIGEM"));
        // With no vehicle on the trip yet there is nothing to change, so the box is off and
        // locked. The next test finds it enabled, as a vehicle is already assigned there.
        EXPECT_FALSE(d->chkTrocaVeiculo->isEnabled());
        EXPECT_FALSE(d->chkTrocaVeiculo->isChecked());
        EXPECT_FALSE(d->grpBaldeacao->isVisible());
        // This is the height with the transshipment group hidden; with the group shown the dialog
        // grows to 555.
        EXPECT_EQ(d->height(), 310);
        // Typed, a coach without fleet number that is not outsourced is not offered.
        EXPECT_EQ(Erro([&] { Digitar(d->cdsEscala, "Veiculo_Codigo", QStringLiteral("104")); }),
                  QStringLiteral("Veículo não cadastrado ou indisponível: 104"));
        Digitar(d->cdsEscala, "Veiculo_Codigo", QStringLiteral("101"));
        // Coach 101 uses the fixture's first seat map, which has 44 seats, so the number shows
        // that typing the code also fetched the vehicle's data.
        EXPECT_EQ(d->cdsEscala->FieldByName("Veiculo_QtdPoltronas").AsInteger(), 44);
        d->setModalResult(mrOk);
    });
    EXPECT_TRUE(TServico<TServicosVeiculoViagem>::Obter().Novo(viagem, item[1]));
    EXPECT_EQ(mensagens.erros, QStringList());
    // The row reads stop item, vehicle and change flag: the vehicle with id 1 at the origin,
    // without a change.
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT(ViagemItem_Id, '-', Veiculo_Id, '-', TrocaVeiculo) FROM ViagemVeiculo")),
        QStringLiteral("%1-1-0").arg(item[1]));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemVeiculoVeiculo")), 0);
}

TEST_F(EscalaVeiculo, UmSegundoVeiculoNaOrigemDeUmaLinhaRodoviariaTemOPrimeiroComoPrincipal)
{
    // Puts coach 101, whose id is 1, at the origin. It is the vehicle that must end up as the
    // companion of the new one.
    Escalar(1, 1);
    TEscalaVeiculoViagem escala(C(), viagem);
    NoDialogo<TFViagemVeiculoDlg>([&](TFViagemVeiculoDlg* d) {
        // The "9" typed is padded to four digits before the lookup, as the message shows. For the
        // same reason "1" finds stop 0001 below.
        EXPECT_EQ(Erro([&] { Digitar(d->cdsEscala, "Seccionamento_Codigo", QStringLiteral("9")); }),
                  QStringLiteral("Seccionamento não cadastrado ou indisponível: 0009"));
        Digitar(d->cdsEscala, "Seccionamento_Codigo", QStringLiteral("1"));
        EXPECT_EQ(d->cdsEscala->FieldByName("ViagemItem_Id").AsInteger(), item[1]);
        EXPECT_TRUE(d->chkTrocaVeiculo->isEnabled());
        EXPECT_EQ(d->cdsEscala->FieldByName("TrocaVeiculo").AsInteger(), 0);
        Digitar(d->cdsEscala, "Veiculo_Codigo", QStringLiteral("103"));
        // Confirmar is called directly so that a refusal can be read as text; nullopt means that
        // the checks let the assignment through.
        EXPECT_EQ(Erro([&] { d->Confirmar(); }), std::nullopt);
    });
    EscalarVeiculo(escala, QString(), QString(), QString());
    // The first vehicle becomes the companion without any question, as the step above answers
    // none.
    EXPECT_EQ(Lista(QStringLiteral("SELECT Veiculo_Id FROM ViagemVeiculoVeiculo WHERE ViagemVeiculo_Id = :V"),
                    {{"V", UltimaEscala()}}),
              QStringLiteral("1"));
}

TEST_F(EscalaVeiculo, UmaParadaIntermediariaForcaATrocaComSeusDadosEUmUnicoMotivo)
{
    Escalar(1, 1);
    TEscalaVeiculoViagem escala(C(), viagem);
    NoDialogo<TFViagemVeiculoDlg>([&](TFViagemVeiculoDlg* d) {
        // Stop 0004 is MEIO, beyond the origin. Choosing it turns the change on by itself and
        // locks the box, so that it cannot be unset.
        Digitar(d->cdsEscala, "Seccionamento_Codigo", QStringLiteral("0004"));
        EXPECT_EQ(d->cdsEscala->FieldByName("TrocaVeiculo").AsInteger(), 1);
        EXPECT_FALSE(d->chkTrocaVeiculo->isEnabled());
        EXPECT_TRUE(d->grpBaldeacao->isVisible());
        EXPECT_EQ(d->height(), 555);
        // From here Confirmar is tried again as the data are filled in, and each try stops at the
        // next missing value: the person, then the reason, then "Na rodovia". The steps must keep
        // this order for the messages to match.
        Digitar(d->cdsEscala, "Veiculo_Codigo", QStringLiteral("103"));
        // The dataset's own required-field message, about the person first.
        const auto semPessoa = Erro([&] { d->Confirmar(); });
        EXPECT_TRUE(semPessoa && semPessoa->contains(QStringLiteral("'Pessoa'")))
            << semPessoa.value_or(QString()).toStdString();
        EXPECT_EQ(Erro([&] { Digitar(d->cdsBaldeacao, "Pessoa_Id_Autorizacao", QStringLiteral("77")); }),
                  QStringLiteral("Pessoa não cadastrada ou indisponível: 77"));
        Digitar(d->cdsBaldeacao, "Pessoa_Id_Autorizacao", QStringLiteral("2"));
        EXPECT_EQ(d->cdsBaldeacao->FieldByName("Pessoa_Nome_Autorizacao").AsString(), QStringLiteral("ZZ AUTORIZADOR"));
        d->cdsBaldeacao->FieldByName("DataOperacao").setAsDateTime(TDateTime::today());
        EXPECT_EQ(Erro([&] { d->Confirmar(); }),
                  QStringLiteral("O campo 'Motivo baldeação' não pode ficar em branco."));
        d->cdsBaldeacaoItem->Append();
        // Reason 3 exists but is inactive and reason 8 does not exist; both get the same refusal.
        for (const char* codigo : {"3", "8"})
            EXPECT_EQ(
                Erro([&] { Digitar(d->cdsBaldeacaoItem, "MotivoBaldeacao_Id", QLatin1String(codigo)); }),
                QStringLiteral("Motivo da baldeação não cadastrado ou indisponível: %1").arg(QLatin1String(codigo)));
        Digitar(d->cdsBaldeacaoItem, "MotivoBaldeacao_Id", QStringLiteral("1"));
        Digitar(d->cdsBaldeacaoItem, "Obs", QStringLiteral("motor fervendo"));
        d->cdsBaldeacaoItem->Post();
        // The limit of one reason is applied when a row is appended, before anything can be typed
        // into it.
        EXPECT_EQ(Erro([&] { d->cdsBaldeacaoItem->Append(); }),
                  QStringLiteral("Este registro esta bloqueado!\rSó é possível registrar um único motivo para esta "
                                 "baldeação."));
        EXPECT_EQ(Erro([&] { d->Confirmar(); }), QStringLiteral("O campo 'Na rodovia' não pode ficar em branco."));
        Digitar(d->cdsBaldeacao, "EmTrecho", QStringLiteral("SIM"));
        EXPECT_EQ(Erro([&] { d->Confirmar(); }), std::nullopt);
    });
    EscalarVeiculo(escala, QString(), QString(), QString());
    const int n = UltimaEscala();
    EXPECT_EQ(Contar(QStringLiteral("SELECT TrocaVeiculo FROM ViagemVeiculo WHERE Id = :V"), {{"V", n}}), 1);
    // Person 2, "SIM" stored as 1, and a date comparison that MySQL returns as 1 when true, which
    // together make "2-1-1".
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT(Pessoa_Id_Autorizacao, '-', EmTrecho, '-', DataOperacao = CURRENT_DATE)"
                             " FROM Baldeacao WHERE ViagemVeiculo_Id = :V"),
              {{"V", n}}),
        QStringLiteral("2-1-1"));
    // The note was typed in small letters and is stored in capitals. A reason entered in this
    // dialog is saved as a pre-evaluation, hence the closing 1.
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT(MotivoBaldeacao_Id, '-', Obs, '-', PreAvaliacao) FROM BaldeacaoItem")),
        QStringLiteral("1-MOTOR FERVENDO-1"));
    // The change is at another stop than the latest vehicle's: no companion.
    EXPECT_EQ(Companheiros(n), 0);
}

TEST_F(EscalaVeiculo, ForaDaLinhaRodoviariaOVeiculoQueContinuaEPerguntadoECancelarNaoGravaNada)
{
    // Vehicle 3 is assigned first and vehicle 1 after it, so vehicle 1 is the latest, with 3
    // recorded beside it. These two, coaches 101 and 103, are the candidates the question must
    // offer.
    const int auxiliar = Escalar(1, 3);
    const int ultimo = Escalar(1, 1);
    Exec(QStringLiteral("INSERT INTO ViagemVeiculoVeiculo (ViagemVeiculo_Id, Veiculo_Id) VALUES (:V, 3)"),
         {{"V", ultimo}});
    // Takes the line out of the road type. On a road line the companion is chosen without asking,
    // as in the second-vehicle test above.
    TipoLinha("Fretamento");
    TEscalaVeiculoViagem escala(C(), viagem);
    // Cancelling goes first because it must leave the tables as they were, so the second pass
    // starts from the same two assignments and one companion.
    for (const bool escolher : {false, true}) {
        SCOPED_TRACE(escolher);
        QString pergunta;
        QStringList codigos;
        NoDialogo<TFViagemVeiculoDlg>([&](TFViagemVeiculoDlg* d) {
            Digitar(d->cdsEscala, "Seccionamento_Codigo", QStringLiteral("0001"));
            Digitar(d->cdsEscala, "Veiculo_Codigo", QStringLiteral("102"));
            // The question opens inside Confirmar, on top of the assignment dialog, so its handler
            // has to be set up before Confirmar is called.
            whenModal(
                [&](QWidget* w) {
                    auto* m = qobject_cast<TFMsgDadosDlg*>(w);
                    ASSERT_NE(m, nullptr);
                    pergunta = m->windowTitle() + u'|' + m->Msg();
                    DataSet* ds = m->DataSource->DataSet();
                    for (ds->First(); !ds->Eof(); ds->Next())
                        codigos << ds->FieldByName("Codigo").AsString();
                    if (escolher) {
                        // The walk above has left the cursor past the rows. Last puts it on coach
                        // 103, so that the choice differs from the first row offered.
                        ds->Last();
                        m->btnOk->click();
                    } else {
                        m->btnCancelar->click();
                    }
                    closeIfOpen(*m);
                },
                d);
            const auto erro = Erro([&] { d->Confirmar(); });
            // A cancelled question makes Confirmar abort, so the dialog is not accepted and
            // nothing is saved.
            EXPECT_EQ(erro, escolher ? std::nullopt : std::optional(QStringLiteral("(abort)")));
        });
        // Both steps above run inside this call, so the question and the codes can be compared
        // only after it returns.
        EscalarVeiculo(escala, QString(), QString(), QString());
        EXPECT_EQ(pergunta, QStringLiteral("Veículo|Qual dos veículos abaixo deverá continuar na viagem?"));
        EXPECT_EQ(codigos.join(u','), QStringLiteral("101,103"));
        if (!escolher) {
            EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemVeiculo")), 2);
            EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemVeiculoVeiculo")), 1);
        } else {
            const int n = UltimaEscala();
            // A higher id shows that a new assignment was added, so the companions read next are
            // not those of an earlier row.
            EXPECT_GT(n, ultimo);
            EXPECT_EQ(Lista(QStringLiteral("SELECT Veiculo_Id FROM ViagemVeiculoVeiculo WHERE ViagemVeiculo_Id = :V"
                                           " ORDER BY Id"),
                            {{"V", n}}),
                      QStringLiteral("1|3"));
        }
    }
    EXPECT_NE(auxiliar, 0);
}

TEST_F(EscalaVeiculo, AlterarUmaBaldeacaoMantemOsMotivosDaAvaliacaoTecnica)
{
    Escalar(1, 1);
    const int troca = Escalar(3, 2, 1);
    const int baldeacao = Baldear(troca);
    // PreAvaliacao 0 marks a technical reason, while the one Baldear creates has 1. The dialog
    // must leave this row alone.
    Exec(QStringLiteral("INSERT INTO BaldeacaoItem (Baldeacao_Id, MotivoBaldeacao_Id, Obs, PreAvaliacao)"
                        " VALUES (:B, 2, 'TECNICO', 0)"),
         {{"B", baldeacao}});
    kyforms::Mensagens mensagens;
    NoDialogo<TFViagemVeiculoDlg>([&](TFViagemVeiculoDlg* d) {
        // On an edit the stop, the vehicle and the change are fixed, which leaves only the
        // transshipment data open.
        EXPECT_FALSE(d->edtSeccionamento_Codigo->isEnabled());
        EXPECT_FALSE(d->edtVeiculo_Codigo->isEnabled());
        EXPECT_FALSE(d->chkTrocaVeiculo->isEnabled());
        EXPECT_TRUE(d->chkTrocaVeiculo->isChecked());
        EXPECT_EQ(d->cdsBaldeacao->FieldByName("EmTrecho").AsString(), QStringLiteral("NÃO"));
        EXPECT_EQ(d->cdsBaldeacao->FieldByName("Pessoa_Nome_Autorizacao").AsString(), QStringLiteral("ZZ AUTORIZADOR"));
        // The table holds two reasons, but only the pre-evaluation is loaded. The technical one is
        // not shown and so cannot be changed here.
        EXPECT_EQ(d->cdsBaldeacaoItem->RecordCount(), 1);
        EXPECT_EQ(d->cdsBaldeacaoItem->FieldByName("Obs").AsString(), QStringLiteral("PRE"));
        // The loaded reason already fills the limit of one, so a second is refused on an edit as
        // well.
        EXPECT_TRUE(Erro([&] { d->cdsBaldeacaoItem->Append(); }));
        Digitar(d->cdsBaldeacao, "EmTrecho", QStringLiteral("SIM"));
        Digitar(d->cdsBaldeacaoItem, "Obs", QStringLiteral("pre revisto"));
        d->setModalResult(mrOk);
    });
    EXPECT_TRUE(TServico<TServicosVeiculoViagem>::Obter().Alterar(troca));
    EXPECT_EQ(mensagens.erros, QStringList());
    // Sorting by Id also tells an update from a delete followed by an insert, which would place
    // the revised reason after the technical one.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(MotivoBaldeacao_Id, '-', Obs, '-', PreAvaliacao) FROM BaldeacaoItem"
                                   " ORDER BY Id")),
              QStringLiteral("1-PRE REVISTO-1|2-TECNICO-0"));
    // The transshipment keeps its id, so it was changed in place and not written anew.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Id, '-', EmTrecho) FROM Baldeacao")),
              QStringLiteral("%1-1").arg(baldeacao));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ViagemVeiculo")), 2);
    EXPECT_EQ(Companheiros(troca), 0);
}

TEST_F(EscalaVeiculo, AlterarOUltimoVeiculoForaDaLinhaRodoviariaNaoOFazAcompanharASiMesmo)
{
    Escalar(1, 1);
    const int troca = Escalar(3, 2, 1);
    Baldear(troca);
    // Vehicle 1 is already the companion, and the assignment being edited is itself the latest. A
    // search for the latest vehicle would therefore find the edited row.
    Exec(QStringLiteral("INSERT INTO ViagemVeiculoVeiculo (ViagemVeiculo_Id, Veiculo_Id) VALUES (:V, 1)"),
         {{"V", troca}});
    TipoLinha("Fretamento");
    TEscalaVeiculoViagem escala(C(), viagem);
    // Without the guard the save would ask which vehicle goes on, and add the row to itself.
    NoDialogo<TFViagemVeiculoDlg>([&](TFViagemVeiculoDlg* d) {
        Digitar(d->cdsBaldeacao, "EmTrecho", QStringLiteral("SIM"));
        EXPECT_EQ(Erro([&] { d->Confirmar(); }), std::nullopt);
    });
    AlterarEscalaVeiculo(escala, troca);
    // Still a single companion, vehicle 1. A further row with vehicle 2 would mean that the
    // assignment accompanies itself.
    EXPECT_EQ(Lista(QStringLiteral("SELECT Veiculo_Id FROM ViagemVeiculoVeiculo WHERE ViagemVeiculo_Id = :V"),
                    {{"V", troca}}),
              QStringLiteral("1"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT EmTrecho FROM Baldeacao")), 1);
}

TEST_F(EscalaVeiculo, AClassificacaoTecnicaGuardaAPreAvaliacaoESoAceitaSubtiposDoMotivo)
{
    const int troca = Escalar(3, 2, 1);
    const int baldeacao = Baldear(troca);
    TEscalaVeiculoViagem escala(C(), viagem);
    NoDialogo<TFBaldeacaoItemClassificacaoDlg>([&](TFBaldeacaoItemClassificacaoDlg* d) {
        // The classifications depend on the current reason: a row appended to classes belongs to
        // the reason motivos stands on, and only that reason's sub-types are accepted.
        TKyZDataSet* motivos = d->dsBaldeacaoItem;
        TKyZDataSet* classes = d->dsClassificacaoTecnica;
        const QString pre = QStringLiteral("Não é permitido excluir ou alterar uma pré-avalição.");
        EXPECT_EQ(motivos->FieldByName("PreAvaliacao").DisplayText(), QStringLiteral("Sim"));
        // A pre-evaluation can be neither edited nor deleted here, yet it can still be classified,
        // as the next steps do.
        EXPECT_EQ(Erro([&] { motivos->Edit(); }), pre);
        EXPECT_EQ(Erro([&] { motivos->Delete(); }), pre);
        // The pre-evaluation reason is classified with its own sub-types only.
        classes->Append();
        // Sub-type 3 belongs to reason 2, while the current reason is 1, whose sub-types are 1 and
        // 2.
        EXPECT_EQ(
            Erro([&] { classes->FieldByName("ClassificacaoTecnica_Id").setText(QStringLiteral("3")); }),
            QStringLiteral("Classificação técnica para o motivo da baldeação\rnão cadastrada ou indisponível: 3"));
        // The refusal leaves the appended row open, so a valid code can be typed into the same
        // row.
        classes->FieldByName("ClassificacaoTecnica_Id").setText(QStringLiteral("1"));
        classes->Post();
        classes->Append();
        classes->FieldByName("ClassificacaoTecnica_Id").setText(QStringLiteral("1"));
        // A duplicate is found on posting, not while typing. The row is still pending after the
        // refusal and is cancelled before the test moves to another reason.
        EXPECT_EQ(Erro([&] { classes->Post(); }), QStringLiteral("Registro duplicado."));
        classes->Cancel();
        // A reason added here: inactive reasons are refused; it is stored as no pre-evaluation.
        motivos->Append();
        EXPECT_EQ(Erro([&] { motivos->FieldByName("MotivoBaldeacao_Id").setText(QStringLiteral("3")); }),
                  QStringLiteral("Motivo da baldeação não cadastrado ou indisponível: 3"));
        motivos->FieldByName("MotivoBaldeacao_Id").setText(QStringLiteral("2"));
        motivos->FieldByName("Obs").setText(QStringLiteral("TECNICO"));
        motivos->Post();
        // The current reason is now 2, so sub-type 3, refused under reason 1, is accepted.
        classes->Append();
        classes->FieldByName("ClassificacaoTecnica_Id").setText(QStringLiteral("3"));
        classes->Post();
        // Once classified, a reason is locked for editing; changing it could leave sub-type 3
        // under a reason it does not belong to.
        EXPECT_EQ(Erro([&] { motivos->Edit(); }),
                  QStringLiteral("Existe classificação técnica informada para este motivo.\rExclua antes a "
                                 "classificação técnica para realizar a alteração."));
        d->setModalResult(mrOk);
    });
    EXPECT_TRUE(TServico<TServicosVeiculoViagem>::Obter().Classificar(troca));
    // Each row reads reason, pre-evaluation flag, 1 if it belongs to this transshipment, and
    // sub-type. "2-0-1-3" is thus the added reason 2, no pre-evaluation, classified with sub-type
    // 3.
    EXPECT_EQ(
        Lista(QStringLiteral("SELECT CONCAT(i.MotivoBaldeacao_Id, '-', i.PreAvaliacao, '-', i.Baldeacao_Id = :B, '-',"
                             " m.MotivoBaldeacaoSubTipo_Id) FROM BaldeacaoItem i"
                             " JOIN BaldeacaoItemMotivo m ON m.BaldeacaoItem_Id = i.Id ORDER BY m.Id"),
              {{"B", baldeacao}}),
        QStringLiteral("1-1-1-1|2-0-1-3"));
    // A reason added here may be deleted, with its classifications.
    NoDialogo<TFBaldeacaoItemClassificacaoDlg>([&](TFBaldeacaoItemClassificacaoDlg* d) {
        // The last row is the reason 2 added above; the first is the pre-evaluation, whose
        // deletion is refused.
        d->dsBaldeacaoItem->Last();
        EXPECT_EQ(Erro([&] { d->dsBaldeacaoItem->Delete(); }), std::nullopt);
    });
    ExibirClassificacaoTecnica(baldeacao);
    EXPECT_EQ(Lista(QStringLiteral("SELECT MotivoBaldeacao_Id FROM BaldeacaoItem")), QStringLiteral("1"));
    // Each of the two reasons had one classification, so the one left shows that the deleted
    // reason took its own along.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM BaldeacaoItemMotivo")), 1);
}

} // namespace
} // namespace veiculos
