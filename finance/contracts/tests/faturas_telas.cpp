// The invoice screens offscreen with scripted answers and the finance system's stand-in: an
// invoice typed on "Faturamento para terceiros" (a requisitioned-ticket contract taken by its
// number, numbered in that type's sequence; a requisition already invoiced refused; the total
// kept), approval handing its titles over only after the commit, a failing stand-in listed and the
// invoice approved all the same, cancellation asking the reason and the password before anything
// changes, back to pending withdrawing the titles, and the requisitioned-ticket screen showing its
// own type only.

#include "uFatTerceiros.h"

#include "KySenhas.h"
#include "KyUserControl.h"
#include "uConfSenhaDlg.h"
#include "uConsultaDlg.h"

#include "faturas_apoio.h"

#include <QLineEdit>
#include <QPushButton>

namespace financeiro {
namespace {

using kyforms::Processar;

class TelasFatura : public FaturaTeste {
protected:
    void SetUp() override
    {
        // The base goes first, since the lines below already write through its connection and hand
        // it to the user control.
        FaturaTeste::SetUp();
        Exec(QStringLiteral("UPDATE Usuarios SET Tipo = 'U', SenhaHash = :Hash WHERE IdUser = 1"),
             {{"Hash", GerarHashSenha(QStringLiteral("Senha1234"))}});
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &C();
        // The id must be that of the user whose password hash was just stored, as cancelling asks
        // for this user's password.
        controle.CurrentUser = TUserDef{1, 0, QStringLiteral("ZZ OPERADOR"), QStringLiteral("ZZ"), QString(), false};
        SetUserControl(&controle);
        for (const char* a :
             {"actAprovarFatura", "actCancelarFatura", "actVoltarPendenteFatura", "actCancelarRestaurarRequisicao"})
            kyforms::Direito(a, true);
    }
    void TearDown() override
    {
        FaturaTeste::TearDown();
        // The control is a member of the fixture, destroyed after TearDown: the global pointer to
        // it must be cleared before that.
        SetUserControl(nullptr);
    }
    // Searches the screen for a single invoice and returns the same pointer, so that opening and
    // filtering fit in one expression for either screen.
    template <typename T> static T* Abrir(T* f, int fatura)
    {
        f->Filtrar(f->dsMestre, QStringLiteral("Fatura.Id = ") + QString::number(fatura));
        return f;
    }
    // The reason window answered with the reason (empty: cancelled), then the password window
    // with the password when one is given (empty: cancelled).
    static void Responder(const QString& motivo, const QString& senha = QString())
    {
        // To be called before the click that opens the window, because that click does not return
        // until the window closes. The texts are captured by value, as the callback runs after
        // this function has returned.
        whenModal([motivo, senha](QWidget* w) {
            auto* d = qobject_cast<QDialog*>(w);
            if (motivo.isEmpty()) {
                d->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
            } else {
                // Null and empty differ here: a null password means that no password window is
                // expected, an empty one that the window opens and is cancelled. The inner
                // callback has to be set before OK is clicked below.
                if (!senha.isNull())
                    whenModal(
                        [senha](QWidget* s) {
                            auto* conf = qobject_cast<TFConfSenhaDlg*>(s);
                            // Inside a callback ASSERT leaves only the callback, not the test.
                            ASSERT_NE(conf, nullptr);
                            conf->edtSenha->setText(senha);
                            conf->setModalResult(senha.isEmpty() ? mrCancel : mrOk);
                            Processar();
                            // A window still open after its answer, for instance because it
                            // refused it, is closed here; otherwise the test would hang in it.
                            closeIfOpen(*conf);
                        },
                        d);
                d->findChild<QLineEdit*>()->setText(motivo);
                d->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
            }
            Processar();
            closeIfOpen(*d);
        });
    }
    static QString Chamadas()
    {
        return ListaFinanceiro(QStringLiteral("SELECT CONCAT(SeuNumero, ' ', Operacao) FROM Chamada ORDER BY Id"));
    }
    // The sent mark of each title in title order: "1|0" means that the first was accepted and the
    // second was not.
    static QString Marcas(int fatura)
    {
        return Lista(QStringLiteral("SELECT EnviadoZark FROM ContaReceber WHERE Fatura_Id = :F ORDER BY Id"),
                     {{"F", fatura}});
    }

    TKyUserControl controle;
};

TEST_F(TelasFatura, FaturaDigitadaNaTelaDeTerceiros)
{
    const int terceiros = ContratoFat(STipoTerceiros, 7);
    const int requisitada = ContratoFat(STipoPassagemRequisitada, 8, "10", "0", "1");
    // Takes number 1 of the requisitioned sequence, so that the invoice typed below gets 2.
    NovaFatura(requisitada, {});
    const int r1 = Req(requisitada, 2, "50");
    const int r2 = Req(requisitada, 1, "30");
    const int faturada = Req(terceiros, 1, "10");
    NovaFatura(terceiros, {faturada});

    TFFatTerceiros* f = ExibirFatTerceiros();
    EXPECT_TRUE(f->dsMestre->IsEmpty()) << "nothing shows until a search";
    // The refused number leaves the new record open for editing, and the valid number below is
    // typed into that same record.
    EXPECT_EQ(Erro([&] {
                  f->dsMestre->Append();
                  f->dsMestre->FieldByName(QStringLiteral("Contrato_Numero")).setText(QStringLiteral("99"));
              }),
              QStringLiteral("Contrato não cadastrado ou não disponível: 99"));
    f->dsMestre->FieldByName(QStringLiteral("Contrato_Numero")).setText(QStringLiteral("8"));
    // Typing the number fills in the contract's id and its payment plan; the invoice's own number
    // comes only with Post.
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("Contrato_Id")).AsInteger(), requisitada);
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("PlanoPagto_Descricao")).AsString(),
              QStringLiteral("30/60 DIAS"));
    f->dsMestre->Post();
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("Numero")).AsInteger(), 2) << "in the requisitioned sequence";
    const int fatura = f->FaturaAtual();
    ASSERT_GT(fatura, 0);

    f->dsItens->Open();
    // Each item is posted by itself, and the stored total follows without any further call: 2 × 50
    // + 30 = 130, plus 3 of fee = 133, × 1.10 = 146.30.
    for (int r : {r1, r2}) {
        f->dsItens->Append();
        f->dsItens->FieldByName(QStringLiteral("Requisicao_Id")).setText(QString::number(r));
        f->dsItens->Post();
    }
    EXPECT_EQ(Texto(QStringLiteral("SELECT CAST(ValorTotal AS CHAR) FROM Fatura WHERE Id = :F"), {{"F", fatura}}),
              QStringLiteral("146.3000"))
        << "130, the fee of 1 on each of the 3 units and the increase of 10 %";
    // The subtotal holds the requisitions' values alone, without the fee and the increase.
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("SubTotalFatura")).AsCurrency(), moeda("130"));
    f->dsItens->Append();
    EXPECT_EQ(
        Erro([&] { f->dsItens->FieldByName(QStringLiteral("Requisicao_Id")).setText(QString::number(faturada)); }),
        QStringLiteral("Requisição não registrada no sistema: %1").arg(faturada))
        << "another contract's requisition is not found";
    f->dsItens->Cancel();
}

TEST_F(TelasFatura, AprovacaoCancelamentoEVoltaComRepasse)
{
    const int c = ContratoFat(STipoTerceiros, 7);
    const int fatura = NovaFatura(c, {Req(c, 1, "100")});
    TituloFat(fatura, "30.00");
    TituloFat(fatura, "70.00");
    kyforms::Mensagens mensagens(mrYes);
    TFFatTerceiros* f = Abrir(ExibirFatTerceiros(), fatura);

    // Answered No: nothing happens anywhere.
    mensagens.respostas << mrNo;
    f->mniAprovarFaturaClick();
    // Must hold before last() below, which may not be called on an empty list.
    ASSERT_FALSE(mensagens.textos.isEmpty());
    EXPECT_EQ(mensagens.textos.last(), QStringLiteral("Confirma a aprovação desta fatura?"));
    EXPECT_EQ(Situacao(fatura), SFaturaPendente);
    EXPECT_EQ(Chamadas(), QString());

    f->mniAprovarFaturaClick();
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("Situacao")).AsString(), SFaturaAprovada);
    EXPECT_EQ(Ativos(fatura), QStringLiteral("1|1"));
    EXPECT_EQ(Chamadas(), QStringLiteral("1-30.00 I|1-70.00 I")) << "one call per title, in title order";
    EXPECT_EQ(Marcas(fatura), QStringLiteral("1|1"));

    // The reason cancelled, then the password: nothing changes, the finance system hears nothing.
    Responder(QString());
    f->mniCancelarFaturaClick();
    Responder(QStringLiteral("DESISTÊNCIA"), QStringLiteral(""));
    f->mniCancelarFaturaClick();
    EXPECT_EQ(Situacao(fatura), SFaturaAprovada);
    EXPECT_EQ(Chamadas(), QStringLiteral("1-30.00 I|1-70.00 I"));

    // Back to pending withdraws the titles; approved again with a failing stand-in, the failure is
    // listed and the approval stands.
    f->mniVoltarPendenteClick();
    EXPECT_EQ(Situacao(fatura), SFaturaPendente);
    EXPECT_EQ(Marcas(fatura), QStringLiteral("0|0"));
    ExecFinanceiro(QStringLiteral("INSERT INTO Resposta (Rotina, SeuNumero, Mensagem) VALUES"
                                  " ('proc_cnab400_qbx', '1-70.00', 'Cliente bloqueado')"));
    QString listado;
    // The list of failures is a modal window too: its callback is set before the click and closes
    // it, or the approval would never return.
    whenModal([&listado](QWidget* w) {
        auto* d = qobject_cast<QDialog*>(w);
        ASSERT_NE(d, nullptr);
        listado = d->windowTitle();
        closeIfOpen(*d);
    });
    f->mniAprovarFaturaClick();
    EXPECT_EQ(listado, QStringLiteral("Erro ao enviar os títulos ao Zark"));
    EXPECT_EQ(Situacao(fatura), SFaturaAprovada);
    // Only the accepted title is marked, though the invoice is approved and the failure logged.
    EXPECT_EQ(Marcas(fatura), QStringLiteral("1|0"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM LogSistema WHERE Sistema = 'Vizo'")), 1);
    ExecFinanceiro(QStringLiteral("DELETE FROM Resposta"));

    // Cancelled with the reason and the password: "C" for each title, the marks as they were.
    Responder(QStringLiteral("DESISTÊNCIA"), QStringLiteral("Senha1234"));
    f->mniCancelarFaturaClick();
    EXPECT_EQ(Situacao(fatura), SFaturaCancelada);
    EXPECT_EQ(Ativos(fatura), QStringLiteral("0|0"));
    EXPECT_EQ(Marcas(fatura), QStringLiteral("1|0"));
    // Only the end is compared, as the calls of both approvals and of the withdrawal come before.
    // The title whose sending failed gets its "C" as well.
    EXPECT_TRUE(Chamadas().endsWith(QStringLiteral("1-30.00 C|1-70.00 C"))) << Chamadas().toStdString();
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("CanceladaObs")).AsString(), QStringLiteral("DESISTÊNCIA"));
    EXPECT_EQ(Erro([&] { f->mniVoltarPendenteClick(); }), QStringLiteral("Este registro já foi cancelado."));
}

TEST_F(TelasFatura, RequisitadaSoMostraOSeuTipo)
{
    // Both contracts have the number 7 and differ only in type, which is what the search and the
    // typed number have to tell apart.
    const int terceiros = NovaFatura(ContratoFat(STipoTerceiros, 7), {});
    const int requisitada = NovaFatura(ContratoFat(STipoPassagemRequisitada, 7), {});
    TFFatRequisitada* f = Abrir(ExibirFatRequisitada(), requisitada);
    EXPECT_EQ(f->FaturaAtual(), requisitada);
    kyforms::Mensagens mensagens(mrOk);
    // The invoice exists, yet a search by its very id finds nothing: the screen adds its own type
    // to whatever filter it is given.
    f->Filtrar(f->dsMestre, QStringLiteral("Fatura.Id = ") + QString::number(terceiros));
    EXPECT_TRUE(f->dsMestre->IsEmpty());
    f->dsMestre->Append();
    // No error here means that 7 was found, and the type read next shows which of the two
    // contracts was taken.
    EXPECT_EQ(Erro([&] { f->dsMestre->FieldByName(QStringLiteral("Contrato_Numero")).setText(QStringLiteral("7")); }),
              std::nullopt);
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("Contrato_Tipo")).AsString(), STipoPassagemRequisitada)
        << "the number of another type's contract is not offered";
    f->dsMestre->Cancel();
}

} // namespace
} // namespace financeiro
