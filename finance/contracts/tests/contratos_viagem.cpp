// The charter-trip contract's rules against the test server: a trip's value by km (round trip,
// courtesy), the distance by the routes' bus-station stops (two routes: the larger), the
// contract's total from its trips, the section's pending contracts barring a new one, the
// approval's checks in their order (the titles against the total with its surcharge and
// discount), the finalisation of a pending contract and its refusals, and the cash date.

#include "Contratos.h"
#include "Faturas.h"
#include "ParcelasContaReceber.h"
#include "SqlTransaction.h"
#include "ViagemEspecial.h"

#include "financeiro_apoio.h"

namespace financeiro {
namespace {

// Checks the charter contract's rule functions by calling them directly on rows written with plain
// SQL, without a form. SetUp leaves each test one pending contract and its charter row at 3.50 per
// km, with no trip and no title, and keeps their ids in contrato and charter. The tests add trips
// and titles to that state, call a rule, and compare either the message caught by Erro() or the
// rows read back. Steps inside a test build on one another: a refusal is provoked, its cause is
// removed, and the next check is reached.
class ContratosViagem : public FinanceiroTeste {
protected:
    void SetUp() override
    {
        FinanceiroTeste::SetUp();
        Cadastros();
        contrato = Contrato(STipoViagemEspecial, SContratoPendente, 1);
        Exec(QStringLiteral("INSERT INTO ViagemEspecial (Contrato_Id, Tipo, ValorKm, eCortesia) VALUES (:C,"
                            " 'Informatizado', 3.5, 0)"),
             {{"C", contrato}});
        // Read straight after the charter's insert, before another insert can take its place as
        // the last id.
        charter = kyforms::UltimoId();
    }
    // Writes the trip row alone, with 100 km whatever the value, and leaves the contract's total
    // as it was. A test that depends on the total must call RecalcularTotalViagemEspecial()
    // afterwards.
    int Viagem(const char* valor)
    {
        Exec(QStringLiteral("INSERT INTO ViagemEspecialViagens (ViagemEspecial_Id, KmTotal, Valor) VALUES (:V, 100,"
                            " :Valor)"),
             {{"V", charter}, {"Valor", QString::fromLatin1(valor)}});
        return kyforms::UltimoId();
    }
    static Currency Valor(const QString& sql, const SqlBinds& binds) { return KyScalar(C(), sql, binds).toCurrency(); }
    int contrato = 0;
    int charter = 0;
};

TEST_F(ContratosViagem, ValorPorKm)
{
    // 100 km at 3.50 is 350.00, and a round trip doubles it to 700.00. The courtesy wins over the
    // round trip and gives 0. With 12.5 km the decimals must survive: 12.5 x 3.50 = 43.75.
    struct {
        const char* km;
        bool idaVolta;
        bool cortesia;
        const char* valor;
    } casos[] = {
        {"100", false, false, "350.00"},
        {"100", true, false, "700.00"},
        {"100", true, true, "0"},
        {"12.5", false, false, "43.75"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValorViagemEspecial(moeda(c.km), moeda("3.50"), c.idaVolta, c.cortesia), moeda(c.valor))
            << c.km << ' ' << c.idaVolta << ' ' << c.cortesia;
}

TEST_F(ContratosViagem, DistanciaPelaMaiorRota)
{
    for (const char* sql : {
             "INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (2, 'Joinville', 1), (3, 'Lapa', 1)",
             "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id, eRodoviaria) VALUES"
             " (21, '0021', 'RODOVIÁRIA CURITIBA', 'Agência', 1, 1), (22, '0022', 'RODOVIÁRIA JOINVILLE', 'Agência',"
             " 2, 1), (23, '0023', 'PONTO JOINVILLE', 'Agência', 2, 0)",
             // Route 1: 0 → 130 km; route 2: 10 → 155 km; a stop that is no bus station on route 3.
             "INSERT INTO ComplementoRota (Rota_Id, Seccionamento_Id, KmPercurso) VALUES (1, 21, 0), (1, 22, 130),"
             " (2, 21, 10), (2, 22, 155), (3, 21, 0), (3, 23, 400)",
         })
        Exec(QString::fromUtf8(sql));
    // Route 1 gives 130 - 0 = 130 and route 2 gives 155 - 10 = 145, so the distance is a
    // difference between two stops and not the km of the last one. Route 3 would give 400 if its
    // Joinville stop, which is no bus station, were counted.
    EXPECT_EQ(DistanciaLocalidades(C(), 1, 2), moeda("145"));
    // The way back meets the stops in the opposite order and must still give 145, not -145.
    EXPECT_EQ(DistanciaLocalidades(C(), 2, 1), moeda("145"));
    EXPECT_EQ(DistanciaLocalidades(C(), 1, 3), Currency()) << "no route links them";
}

TEST_F(ContratosViagem, TotalEContratosPendentesDaSecao)
{
    Viagem("350.00");
    Viagem("700.00");
    // 350.00 + 700.00; the section's list of pending contracts below has to show this same total.
    EXPECT_EQ(RecalcularTotalViagemEspecial(C(), contrato), moeda("1050.00"));
    const auto pendentes = ContratosViagemPendentes(C(), kSecao);
    ASSERT_EQ(pendentes.size(), 1u);
    EXPECT_EQ(pendentes[0].Id, contrato);
    EXPECT_EQ(pendentes[0].Total, moeda("1050.00"));
    EXPECT_EQ(Erro([&] { VerificarNovoContratoViagem(C(), kSecao); }), SMsgContratosPendentesNovo);
    // The call has no expectation around it because passing means not throwing: an exception would
    // fail the test. Section 99 has no pending contract, so the one pending in kSecao must not bar
    // it.
    VerificarNovoContratoViagem(C(), 99);
    // Another type's pending contract does not count.
    Exec(QStringLiteral("UPDATE Contrato SET StatusContrato = 'Aprovado' WHERE Id = :C"), {{"C", contrato}});
    // The charter contract was approved just above, so this one of another type is the pending
    // contract the check could wrongly find.
    Contrato(STipoTerceiros, SContratoPendente, 5);
    VerificarNovoContratoViagem(C(), kSecao);
}

TEST_F(ContratosViagem, AprovacaoVerificaViagensCortesiaETitulos)
{
    // Runs the check inside a transaction that the lambda does not commit, so it can be repeated
    // after each change to the rows.
    const auto verificar = [this] {
        SqlTransaction tx(C());
        VerificarAprovacaoViagemEspecial(C(), contrato);
    };
    // The contract now has a courtesy without an authorising person and no trips at all, which
    // shows which of the two refusals comes first.
    Exec(QStringLiteral("UPDATE ViagemEspecial SET eCortesia = 1 WHERE Id = :V"), {{"V", charter}});
    EXPECT_EQ(Erro(verificar), SMsgContratoSemViagens) << "before the courtesy and the titles";
    Viagem("0");
    Viagem("700.00");
    // The trips were inserted directly, so the total is brought to 0 + 700.00 = 700.00 before the
    // titles are compared with it.
    RecalcularTotalViagemEspecial(C(), contrato);
    EXPECT_EQ(Erro(verificar), SMsgCortesiaSemResponsavel);
    // With the courtesy off, its refusal no longer hides the check of the titles.
    Exec(QStringLiteral("UPDATE ViagemEspecial SET eCortesia = 0 WHERE Id = :V"), {{"V", charter}});
    const int t = Titulo(contrato, QStringLiteral("4.1-1"), "699.99", "2026-04-10", 0);
    EXPECT_EQ(Erro(verificar), SMsgTotalParcelas);
    // One cent short was refused, but 700.004 against 700.00 passes: a difference below half a
    // cent does not count.
    Exec(QStringLiteral("UPDATE ContaReceber SET Valor = 700.004 WHERE Id = :T"), {{"T", t}});
    verificar();
    // With a surcharge and a discount the titles split the total of both, not the trips' subtotal.
    Exec(QStringLiteral("UPDATE Contrato SET Acrescimo = 10, Desconto = 5 WHERE Id = :C"), {{"C", contrato}});
    // Both percentages are taken on the trips' 700.00: 700 + 70 - 35 = 735.00. Taking the discount
    // after the surcharge would give 731.50 instead.
    EXPECT_EQ(Erro(verificar), SMsgTotalParcelas) << "700.00 against 735.00";
    Exec(QStringLiteral("UPDATE ContaReceber SET Valor = 735 WHERE Id = :T"), {{"T", t}});
    verificar();
    // The title was created inactive; the activation returns the ids of the titles it made active.
    EXPECT_EQ(AtivarTitulosContrato(C(), contrato), QList<int>{t});
    EXPECT_EQ(Lista(QStringLiteral("SELECT Ativo FROM ContaReceber WHERE Id = :T"), {{"T", t}}), QStringLiteral("1"));
}

TEST_F(ContratosViagem, FinalizacaoDoPendente)
{
    const int pago = Titulo(contrato, QStringLiteral("4.1-1"), "100.00", "2026-04-10", 1);
    Exec(QStringLiteral("UPDATE ContaReceber SET DataRecebimento = '2026-04-01' WHERE Id = :T"), {{"T", pago}});
    // The day is passed in, so the date written to the contract's notes does not depend on when
    // the test runs.
    const QDate hoje(2026, 4, 2);
    EXPECT_EQ(Erro([&] { FinalizarContViagemEspecial(C(), contrato, QStringLiteral("DESISTIU"), hoje); }),
              SMsgTitulosPagos);
    // The payment is removed as the remittance flag is set, so the refusal can come from the flag
    // alone.
    Exec(QStringLiteral("UPDATE ContaReceber SET DataRecebimento = NULL, EnviadoRemessa = 1 WHERE Id = :T"),
         {{"T", pago}});
    EXPECT_EQ(Erro([&] { FinalizarContViagemEspecial(C(), contrato, QStringLiteral("DESISTIU"), hoje); }),
              SMsgBoletoEnviado);
    Exec(QStringLiteral("UPDATE ContaReceber SET EnviadoRemessa = 0 WHERE Id = :T"), {{"T", pago}});
    Exec(QStringLiteral("UPDATE Contrato SET Obs = 'ANTES' WHERE Id = :C"), {{"C", contrato}});
    // The reason is given with spaces around it, which must not reach the notes. The returned ids
    // include the title just made inactive.
    EXPECT_EQ(FinalizarContViagemEspecial(C(), contrato, QStringLiteral(" DESISTIU "), hoje), QList<int>{pago});
    // The new note goes before the existing one, parted from it by a carriage return, so the older
    // text is kept.
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT CONCAT(StatusContrato, '|', Obs) FROM Contrato WHERE Id = :C"), {{"C", contrato}}),
        QStringLiteral("Finalizado|02/04/2026 Contrato finalizado - DESISTIU\rANTES"));
    EXPECT_EQ(Lista(QStringLiteral("SELECT Ativo FROM ContaReceber WHERE Id = :T"), {{"T", pago}}),
              QStringLiteral("0"));
    EXPECT_EQ(Erro([&] { FinalizarContViagemEspecial(C(), contrato, QStringLiteral("X"), hoje); }),
              QStringLiteral("Este registro já foi finalizado."));

    // The contract is already finalised here, and its cash date can still be set and, with a null,
    // cleared.
    AlterarDataCaixaContrato(C(), contrato, Variant(QStringLiteral("2026-04-05")));
    EXPECT_EQ(Texto(QStringLiteral("SELECT DataCaixa FROM Contrato WHERE Id = :C"), {{"C", contrato}}),
              QStringLiteral("05/04/2026"));
    AlterarDataCaixaContrato(C(), contrato, Variant::null());
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM Contrato WHERE Id = :C AND DataCaixa IS NULL"), {{"C", contrato}}),
        1);
}

TEST_F(ContratosViagem, CancelamentoEVoltaPendenteDoAprovado)
{
    Exec(QStringLiteral("UPDATE Contrato SET StatusContrato = 'Aprovado' WHERE Id = :C"), {{"C", contrato}});
    const int titulo = Titulo(contrato, QStringLiteral("4.1-1"), "100.00");
    Titulo(contrato, QStringLiteral("4.1-2"), "100.00", "2026-05-10", 0);
    // Joins the status with the titles' active flags in id order: "Aprovado 1|0" is an approved
    // contract whose first title is active and whose second is not.
    const auto estado = [&] {
        return Texto(QStringLiteral("SELECT StatusContrato FROM Contrato WHERE Id = :C"), {{"C", contrato}})
               + QLatin1Char(' ')
               + Lista(QStringLiteral("SELECT Ativo FROM ContaReceber WHERE Contrato_Id = :C ORDER BY Id"),
                       {{"C", contrato}});
    };
    // Each refusal leaves the contract and its titles as they were.
    struct Caso {
        // A SET clause that puts the first title in the state to be refused.
        const char* ajuste;
        bool cancelar;
        const QString& mensagem;
    };
    // A title counts as paid by its receipt date or by its link to a receipt, so both are tried.
    // The remittance flag is tried on the return to pending, which it bars.
    const Caso recusas[] = {
        {"DataRecebimento = '2026-04-01'", true, SMsgTitulosPagos},
        {"ContaRecebimento_Id = 7", false, SMsgTitulosPagos},
        {"EnviadoRemessa = 1", false, SMsgBoletoEnviado},
    };
    for (const Caso& r : recusas) {
        Exec(QStringLiteral("UPDATE ContaReceber SET %1 WHERE Id = :T").arg(QLatin1String(r.ajuste)), {{"T", titulo}});
        EXPECT_EQ(Erro([&] {
                      if (r.cancelar)
                          CancelarContViagemEspecial(C(), contrato, QStringLiteral("DESISTIU"));
                      else
                          VoltarPendenteContViagemEspecial(C(), contrato);
                  }),
                  r.mensagem)
            << r.ajuste;
        EXPECT_EQ(estado(), QStringLiteral("Aprovado 1|0")) << r.ajuste;
        // Clears all three columns, so the next case is refused by its own change and not by the
        // one before.
        Exec(QStringLiteral("UPDATE ContaReceber SET DataRecebimento = NULL, ContaRecebimento_Id = NULL,"
                            " EnviadoRemessa = 0 WHERE Id = :T"),
             {{"T", titulo}});
    }
    // A slip sent in a remittance does not bar the cancellation; back to pending keeps the titles
    // active, the cancellation makes them inactive; each gives the titles to withdraw.
    EXPECT_EQ(VoltarPendenteContViagemEspecial(C(), contrato), QList<int>{titulo});
    EXPECT_EQ(estado(), QStringLiteral("Pendente 1|0"));
    Exec(QStringLiteral("UPDATE Contrato SET StatusContrato = 'Aprovado' WHERE Id = :C"), {{"C", contrato}});
    Exec(QStringLiteral("UPDATE ContaReceber SET EnviadoRemessa = 1 WHERE Id = :T"), {{"T", titulo}});
    // The ids returned are of the titles that were active before the call, though they are
    // inactive once it ends.
    EXPECT_EQ(CancelarContViagemEspecial(C(), contrato, QStringLiteral("DESISTIU")), QList<int>{titulo});
    EXPECT_EQ(estado(), QStringLiteral("Cancelado 0|0"));
    EXPECT_EQ(Erro([&] { CancelarContViagemEspecial(C(), contrato, QStringLiteral("DE NOVO")); }),
              QStringLiteral("Este registro já foi cancelado."));
}

} // namespace
} // namespace financeiro
