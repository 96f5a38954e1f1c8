// The card product's registries: a due-date configuration confirmed and reopened on its flag alone
// (a refused password, another workstation first, a failed reopening rolled back), and a manual
// entry confirmed into one card transaction with its note, refused without a value or a card link,
// and written once when two workstations confirm it together.

#include "Kycard.h"
#include "uCadKycardLancamentoManual.h"
#include "uCadKycardVencimento.h"

#include "agencia_regras_apoio.h"

#include <thread>

namespace {

using namespace agenciaRegras;

// Gives the tests one card link on top of the rows RegrasTeste prepares. The helpers write and
// read the tables with plain SQL, so an expectation looks at what was stored and not at what a
// form holds in memory.
class Kycard : public RegrasTeste {
protected:
    void SetUp() override
    {
        RegrasTeste::SetUp();
        // Agency 9734 has a card link (inactive: it still counts); 9733 none.
        Exec(QStringLiteral("INSERT INTO SeccionamentoCartaoKycard (Id, Seccionamento_Id, Ativo) VALUES (7, 9734, 0)"));
    }
    static int Vencimento(int Confirmado = 0)
    {
        Exec(QStringLiteral("INSERT INTO KycardVencimento (Usuario_Id, Descricao, Confirmado, Pessoa_Id,"
                            " DataVigenciaInicial, DataVigenciaFinal) VALUES (:U, 'ZZ', :C, 9731, '2030-01-01',"
                            " '2030-12-31')"),
             {{"U", kUsuario}, {"C", Confirmado}});
        // Read straight after the insert, before another insert on the same connection replaces
        // the id.
        return int(C().LastInsertId());
    }
    static int Lancamento(const char* Tipo, const char* Valor, int Agencia = 9734)
    {
        // The value is bound as text, so "12.5" reaches the column without passing through a
        // floating-point variable.
        Exec(QStringLiteral("INSERT INTO KycardLancamentoManual (Usuario_Id, Seccionamento_Id, Tipo, Valor, Obs)"
                            " VALUES (:U, :S, :T, :V, 'AJUSTE DE CAIXA')"),
             {{"U", kUsuario}, {"S", Agencia}, {"T", QString::fromUtf8(Tipo)}, {"V", QLatin1String(Valor)}});
        return int(C().LastInsertId());
    }
    static int Confirmado(const char* Tabela, int Id)
    {
        // A table name cannot be a bound parameter, so it is put into the text with arg; the
        // callers here pass literals. The id stays bound.
        return Contar(QStringLiteral("SELECT Confirmado FROM %1 WHERE Id = :I").arg(QLatin1String(Tabela)),
                      {{"I", Id}});
    }
    static QString Transacoes()
    {
        // One text per transaction, in order of Id. The inner CONCAT shows the value with the
        // column's decimals: 12.5 reads "12.5000".
        return Lista(QStringLiteral("SELECT CONCAT_WS('/', Tipo, SeccionamentoCartaoKycard_Id, CONCAT(Valor),"
                                    " Observacao) FROM VendaTransacaoCartao ORDER BY Id"));
    }
};

// One form and one row go through the whole test, so each step starts from the flag the last one
// left: 0, then 1, still 1 after the failed reopening, then 0.
TEST_F(Kycard, VencimentoConfirmarEVoltarPendente)
{
    const int id = Vencimento();
    auto* f =
        TFBaseAssDB::ClassExibir<TFCadKycardVencimento>(QStringLiteral("KycardVencimento.Id = ") + QString::number(id));
    Mensagens m;
    EXPECT_EQ(Erro([&] { f->mniVoltarPendenteClick(); }), SMsgKycardNaoConfirmado);
    // An empty list proves that the refusal came before any question was shown.
    EXPECT_TRUE(m.textos.isEmpty());
    // A cancelled password leaves it pending.
    m.respostas = {mrYes};
    ResponderSenha(QString());
    EXPECT_EQ(Erro([&] { f->mniConfirmarClick(); }), std::nullopt);
    // The cancelled click raises nothing, so only the stored flag can tell that no confirmation
    // was written.
    EXPECT_EQ(Confirmado("KycardVencimento", id), 0);
    m.respostas = {mrYes};
    ResponderSenha(SenhaDigitada());
    EXPECT_EQ(Erro([&] { f->mniConfirmarClick(); }), std::nullopt);
    // The texts of both clicks pile up in m: index 0 belongs to the cancelled attempt and index 1
    // to this one.
    EXPECT_EQ(m.textos.value(1), SPerguntaConfirmarVencimento);
    EXPECT_EQ(Confirmado("KycardVencimento", id), 1);
    // The dataset itself refuses, so the guard does not depend on which button or menu starts the
    // edit or the deletion.
    EXPECT_EQ(Erro([&] { f->dsMestre->Edit(); }), SMsgKycardConfirmado);
    EXPECT_EQ(Erro([&] { f->dsMestre->Delete(); }), SMsgKycardConfirmado);

    // A failed reopening rolls back and is shown; then it reopens.
    Exec(QStringLiteral("CREATE TRIGGER ZZ_VencimentoFalha BEFORE UPDATE ON KycardVencimento FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'ZZ falha'"));
    m.respostas = {mrYes};
    ResponderSenha(SenhaDigitada());
    // Only the presence of an error is compared, because it comes from the trigger and not from a
    // message of the registry.
    EXPECT_NE(Erro([&] { f->mniVoltarPendenteClick(); }), std::nullopt);
    EXPECT_EQ(Confirmado("KycardVencimento", id), 1);
    // The trigger fails every update of a row in this table, so it has to go before the second
    // attempt.
    Exec(QStringLiteral("DROP TRIGGER ZZ_VencimentoFalha"));
    m.respostas = {mrYes};
    ResponderSenha(SenhaDigitada());
    EXPECT_EQ(Erro([&] { f->mniVoltarPendenteClick(); }), std::nullopt);
    EXPECT_EQ(Confirmado("KycardVencimento", id), 0);
    // The open form must show the reopened flag too, without being opened again.
    EXPECT_EQ(f->dsMestre->FieldByName(QStringLiteral("Confirmado")).AsInteger(), 0);

    // Confirmed at another workstation after the first check: the write refuses it.
    VerificarPendenteKycard(C(), "KycardVencimento", id);
    // Written between the check above, which found the row pending, and the confirmation below.
    // ConfirmarKycardVencimento must therefore test the flag itself and not rely on the earlier
    // check.
    Exec(QStringLiteral("UPDATE KycardVencimento SET Confirmado = 1 WHERE Id = :I"), {{"I", id}});
    EXPECT_EQ(Erro([&] { ConfirmarKycardVencimento(C(), id); }), SMsgKycardConfirmado);
}

TEST_F(Kycard, VencimentoNovoComEmpresaDigitada)
{
    Exec(QStringLiteral("UPDATE Pessoa SET eEmpresa = 1 WHERE Id = 9731"));
    Mensagens m;
    // No stored row meets this filter, so the form opens empty and the record appended below is
    // the only one.
    auto* f = TFBaseAssDB::ClassExibir<TFCadKycardVencimento>(QStringLiteral("KycardVencimento.Id IS NULL"));
    TKyZDataSet* d = f->dsMestre;
    d->Append();
    d->FieldByName(QStringLiteral("Descricao")).setText(QStringLiteral("PADRÃO"));
    d->FieldByName(QStringLiteral("Empresa_Codigo")).setText(QStringLiteral("9731"));
    // The typed code comes back padded to five digits: "9731" reads "09731", while the id stored
    // in Pessoa_Id is 9731.
    EXPECT_EQ(d->FieldByName(QStringLiteral("Empresa_Codigo")).AsString(), QStringLiteral("09731"));
    d->FieldByName(QStringLiteral("QtdDiasCartaoCredito")).setText(QStringLiteral("30"));
    d->FieldByName(QStringLiteral("DataVigenciaInicial")).setText(QStringLiteral("01/01/2030"));
    d->FieldByName(QStringLiteral("DataVigenciaFinal")).setText(QStringLiteral("31/12/2030"));
    EXPECT_EQ(Erro([&] { d->Post(); }), std::nullopt);
    // The user, the zero cash days, the pending flag and the registration time were not typed: the
    // form or the table fills them in. With no WHERE, the query counts on this being the only row.
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT_WS('|', Pessoa_Id, Usuario_Id, QtdDiasDinheiro, QtdDiasCartaoCredito,"
                                   " Confirmado, DataHoraRegistro IS NOT NULL) FROM KycardVencimento")),
              QStringLiteral("9731|9730|0|30|0|1"));
}

TEST_F(Kycard, LancamentoConfirmadoEmUmaTransacao)
{
    struct Caso {
        const char* nome;
        int lancamento;
        QString erro;
    };
    // All three entries are inserted while the array is built, before the first one is confirmed.
    // An empty error marks the case that must succeed.
    const Caso casos[] = {
        {"sem valor", Lancamento("Entrada", "0"), SMsgKycardSemValor},
        {"agência sem cartão", Lancamento("Entrada", "10", 9733), SMsgKycardSemLink},
        {"saída", Lancamento("Saída", "12.5"), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto* f = TFBaseAssDB::ClassExibir<TFCadKycardLancamentoManual>(QStringLiteral("KycardLancamentoManual.Id = ")
                                                                        + QString::number(c.lancamento));
        Mensagens m;
        if (c.erro.isEmpty()) {
            m.respostas = {mrYes};
            ResponderSenha(SenhaDigitada());
            EXPECT_EQ(Erro([&] { f->mniConfirmarClick(); }), std::nullopt);
            EXPECT_EQ(m.textos.value(0), SPerguntaConfirmarLancamento);
            EXPECT_EQ(Confirmado("KycardLancamentoManual", c.lancamento), 1);
            EXPECT_EQ(Erro([&] { f->dsMestre->Edit(); }), SMsgKycardConfirmado);
            // A second confirmation is refused by the flag, so it cannot add another transaction
            // to the list compared after the loop.
            EXPECT_EQ(Erro([&] { f->mniConfirmarClick(); }), SMsgKycardConfirmado);
        } else {
            EXPECT_EQ(Erro([&] { f->mniConfirmarClick(); }), c.erro);
            EXPECT_EQ(Confirmado("KycardLancamentoManual", c.lancamento), 0);
        }
        // Frees this case's form before the next turn opens one with another filter.
        kyforms::LiberarForms();
    }
    // A single line is expected, so the two refused entries left nothing behind. The "Saída" of
    // 12.5 became a "Devolução" on link 7, though that link is inactive, with the entry's id and
    // its own note in the observation.
    EXPECT_EQ(Transacoes(),
              QStringLiteral("Devolução/7/12.5000/Inclusão manual ID %1 - AJUSTE DE CAIXA").arg(casos[2].lancamento));

    // A failed insert leaves the entry pending.
    const int id = Lancamento("Entrada", "3");
    Exec(QStringLiteral("CREATE TRIGGER ZZ_TransacaoFalha BEFORE INSERT ON VendaTransacaoCartao FOR EACH ROW"
                        " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'ZZ falha'"));
    // Called without the form. The transaction's insert fails in the trigger, and the flag must
    // still read 0: the flag and the transaction are written together or not at all.
    EXPECT_NE(Erro([&] { ConfirmarLancamentoManual(C(), id); }), std::nullopt);
    EXPECT_EQ(Confirmado("KycardLancamentoManual", id), 0);
}

TEST_F(Kycard, AgenciaSemCartaoRecusadaAoDigitar)
{
    Mensagens m;
    auto* f =
        TFBaseAssDB::ClassExibir<TFCadKycardLancamentoManual>(QStringLiteral("KycardLancamentoManual.Id IS NULL"));
    TKyZDataSet* d = f->dsMestre;
    d->Append();
    // The refusal comes from setText itself, before any Post, and leaves the agency's id null.
    EXPECT_EQ(Erro([&] { d->FieldByName(QStringLiteral("Seccionamento_Codigo")).setText(QStringLiteral("9733")); }),
              SMsgKycardSemLink);
    EXPECT_TRUE(d->FieldByName(QStringLiteral("Seccionamento_Id")).IsNull());
    // The same record accepts another code after the refusal, so the user need not start over.
    d->FieldByName(QStringLiteral("Seccionamento_Codigo")).setText(QStringLiteral("9734"));
    EXPECT_EQ(d->FieldByName(QStringLiteral("Seccionamento_Id")).AsInteger(), 9734);
    d->Cancel();
}

// Two workstations confirming the same entry at once: one card transaction, the other refused.
TEST_F(Kycard, DuasEstacoesConfirmamUmaVez)
{
    // How the two threads interleave changes from run to run, so the race is repeated, each round
    // on a new entry.
    for (int rodada = 0; rodada < 5; ++rodada) {
        const int id = Lancamento("Entrada", "20");
        // Each thread gets its own connection, so the two confirmations meet in the database as
        // separate sessions. Both outlive the threads, which are joined in this same scope.
        std::unique_ptr<SqlConnection> a = KyTestDb::instance().connect();
        std::unique_ptr<SqlConnection> b = KyTestDb::instance().connect();
        std::atomic<int> certos{0}, recusados{0};
        const auto confirmar = [&](SqlConnection& c) {
            // An exception that left a thread's function would end the whole program, so it is
            // caught here. An error with another message is not counted, and the round then fails
            // on the totals.
            try {
                ConfirmarLancamentoManual(c, id);
                ++certos;
            } catch (const Exception& e) {
                if (e.message() == SMsgKycardConfirmado)
                    ++recusados;
            }
        };
        std::thread ta([&] { confirmar(*a); });
        std::thread tb([&] { confirmar(*b); });
        ta.join();
        tb.join();
        EXPECT_EQ(certos.load(), 1);
        EXPECT_EQ(recusados.load(), 1);
        // The " -" after the id keeps entry 15 from also matching the note of entry 150.
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM VendaTransacaoCartao WHERE Observacao LIKE :O"),
                         {{"O", QStringLiteral("Inclusão manual ID %1 -%").arg(id)}}),
                  1);
    }
}

} // namespace
