// What the line registry derives from a line's stretches and writes in one transaction each,
// against the real tables: the pairs offered, the itinerary choice with what hangs from a dropped
// itinerary, the missing-stretch check, "Limpar", the kilometres of a floor type and the copy of
// the fare add-ons.

#include "LinhaItinerarios.h"

#include "linhas_apoio.h"

namespace linhasItinerarios {

using namespace linhas;

// Calls the line's itinerary functions directly with a connection and a line id, then reads the
// tables back to see what was kept, added or removed. ParesItinerario computes the ordered pairs,
// and a selection of them goes back to GravarItinerarios; the other functions work on the
// itineraries already stored. Failures are provoked by a trigger, by a manual fare that blocks a
// deletion or by a callback that throws, and the rows must then be as before. Two tests need no
// fixture and check only the rounding of kilometres and fares.
class Itinerarios : public Rede {
protected:
    // The pairs as "start-end" codes in the order received, so that a comparison also checks the
    // order.
    static QString Pares(const std::vector<TParItinerario>& pares)
    {
        QStringList r;
        for (const TParItinerario& p : pares)
            r << QStringLiteral("%1-%2").arg(p.SeccInicial_Codigo, p.SeccFinal_Codigo);
        return r.join(QLatin1Char(' '));
    }

    // The stored itineraries by position, each as "start-end@position", with a bar between them.
    static QString ItinerariosDaLinha()
    {
        return Lista(QStringLiteral("SELECT CONCAT(I.Codigo, '-', F.Codigo, '@', CAST(Position AS INT))"
                                    " FROM ItinerarioLinha JOIN Seccionamento I ON I.Id = SeccionamentoInicial_Id"
                                    " JOIN Seccionamento F ON F.Id = SeccionamentoFinal_Id WHERE Linha_Id = 9401"
                                    " ORDER BY Position"));
    }

    // Makes every insert into the table fail from here on, while updates and deletions still work.
    // The one argument fills all three places of %1: the trigger's name takes the table's name
    // too.
    static void Falhar(const char* tabela)
    {
        KyTestDb::instance().exec({QStringLiteral("CREATE TRIGGER TR_Teste_%1 BEFORE INSERT ON %1 FOR EACH ROW"
                                                  " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falha de teste'")
                                       .arg(QString::fromLatin1(tabela))});
    }
};

// The junction section 9404 closes stretch A and opens B: it is offered once as an origin and
// never paired with itself; the pairs follow the line's direction.
TEST_F(Itinerarios, ParesDoCaminhoDaLinha)
{
    // Six distinct sections, each paired with every later one, make 6 x 5 / 2 = 15 pairs. Counting
    // 9404 twice would give more.
    const std::vector<TParItinerario> pares = ParesItinerario(C(), kLinha);
    EXPECT_EQ(Pares(pares), QStringLiteral("9401-9402 9401-9403 9401-9404 9401-9405 9401-9406 9402-9403 9402-9404 "
                                           "9402-9405 9402-9406 9403-9404 9403-9405 9403-9406 9404-9405 9404-9406 "
                                           "9405-9406"));
    // Positions run from 1 without gaps: the first pair has 1 and the last 15.
    for (std::size_t i = 0; i < pares.size(); ++i)
        EXPECT_EQ(pares[i].Posicao, double(i + 1));

    // Stretch B run backwards (9406 to 9404) takes its stops in descending kilometres.
    KyExecSQL(C(), QStringLiteral("UPDATE ItinerarioLinhaRota SET ComplementoRotaInicial_Id = 9423,"
                                  " ComplementoRotaFinal_Id = 9421 WHERE Id = 9402"));
    // The last three pairs are those inside stretch B, which now runs 9406, 9405, 9404.
    EXPECT_EQ(Pares(ParesItinerario(C(), kLinha)).section(QLatin1Char(' '), -3),
              QStringLiteral("9406-9405 9406-9404 9405-9404"));
}

// Saves three times over the same line: the current choice, the same again, and a choice that
// drops one itinerary and adds another. The list of pairs is read once and serves all of them.
TEST_F(Itinerarios, GravarMantemRemoveEReposiciona)
{
    // Positions 5 and 7 are not those a save would give, so the renumbering can be seen.
    const int mantido = Itinerario(9401, 9406, 5);
    const int removido = Itinerario(9402, 9403, 7);
    KyExecSQL(C(),
              QStringLiteral("INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km) VALUES"
                             " (:A, 9401, 10), (:B, 9401, 55)"),
              {{"A", removido}, {"B", mantido}});
    KyExecSQL(C(),
              QStringLiteral("INSERT INTO AdicionalTarifa (VigenciaTarifa_Id, ItinerarioLinha_Id,"
                             " TipoAdicionalTarifa_Id, Valor) VALUES (9401, :A, 9401, 2)"),
              {{"A", removido}});

    // Confirming what stands writes nothing.
    std::vector<TParItinerario> pares = ParesItinerario(C(), kLinha);
    // A pair that is already an itinerary of the line carries its id; 0 means it is only on offer.
    // Keeping those with an id rebuilds the current choice.
    std::vector<TParItinerario> atuais;
    for (const TParItinerario& p : pares)
        if (p.ItinerarioLinha_Id != 0)
            atuais.push_back(p);
    ASSERT_EQ(atuais.size(), 2u);
    const int auditoria = Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico"));
    TGravacaoItinerarios r = GravarItinerarios(C(), kLinha, atuais);
    EXPECT_EQ(r.Removidos + r.Incluidos, 0);
    // Kept pairs are numbered anew from 1 in the line's order.
    EXPECT_EQ(r.Reposicionados, 2);
    EXPECT_EQ(ItinerariosDaLinha(), QStringLiteral("9401-9406@1|9402-9403@2"));
    // The positions are already 1 and 2, so a second save of the same choice touches no row.
    EXPECT_EQ(GravarItinerarios(C(), kLinha, atuais).Reposicionados, 0);

    // Dropping one takes its kilometres and add-ons with it; a new pair is inserted and audited.
    ASSERT_GE(pares.size(), 5u);
    // Indexes follow the order of the pairs: 0 is 9401-9402, 1 is 9401-9403 and 4 is 9401-9406.
    // The choice leaves out 9402-9403, which is removed, and brings in 9401-9403, which is new.
    std::vector<TParItinerario> escolha = {pares[1], pares[4]}; // 9401-9403, 9401-9406
    r = GravarItinerarios(C(), kLinha, escolha);
    EXPECT_EQ(r.Removidos, 1);
    EXPECT_EQ(r.Incluidos, 1);
    // The new pair comes earlier in the line's order and takes position 1, so the kept itinerary
    // moves from 1 to 2.
    EXPECT_EQ(ItinerariosDaLinha(), QStringLiteral("9401-9403@1|9401-9406@2"));
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM KmPisoTrecho WHERE ItinerarioLinha_Id = :I"), {{"I", removido}}),
        0);
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM AdicionalTarifa WHERE ItinerarioLinha_Id = :I"), {{"I", removido}}),
        0);
    // The kept itinerary must hold on to its kilometres: it is repositioned, not deleted and
    // inserted again.
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM KmPisoTrecho WHERE ItinerarioLinha_Id = :I"), {{"I", mantido}}), 1);
    // The history has a row per attribute, keyed by the record's id; the new itinerary's id is
    // found through its end section, which no other itinerary of the line has.
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'ItinerarioLinha'"
                              " AND Operacao = 'Inclusao' AND Atributo = 'SeccionamentoInicial_Id' AND Valor = '9401'"
                              " AND Chave = (SELECT Id FROM ItinerarioLinha WHERE Linha_Id = 9401 AND"
                              " SeccionamentoFinal_Id = 9403)")),
        1);
    EXPECT_GT(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico")), auditoria);
}

// A failure or a cancel half-way leaves the itineraries as they were.
TEST_F(Itinerarios, GravarDesfazTudoNaFalha)
{
    const int removido = Itinerario(9402, 9403, 1);
    KyExecSQL(C(),
              QStringLiteral(
                  "INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km) VALUES (:A, 9401, 10)"),
              {{"A", removido}});
    // A save does not remove manual fares, so this row makes the database refuse to delete the
    // itinerary.
    KyExecSQL(C(), QStringLiteral("INSERT INTO TarifaManual (ItinerarioLinha_Id) VALUES (:A)"), {{"A", removido}});
    const std::vector<TParItinerario> pares = ParesItinerario(C(), kLinha);
    ASSERT_FALSE(pares.empty());
    // Choosing only 9401-9402 means dropping 9402-9403, which the manual fare prevents.
    EXPECT_NE(Erro([&] { GravarItinerarios(C(), kLinha, {pares[0]}); }), std::nullopt);
    EXPECT_EQ(ItinerariosDaLinha(), QStringLiteral("9402-9403@1"));
    // The kilometres of a dropped itinerary go with it, so finding them still here shows that
    // their removal did not outlast the refusal.
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM KmPisoTrecho WHERE ItinerarioLinha_Id = :I"), {{"I", removido}}),
        1);

    // With the manual fare gone nothing in the database stands in the way, and only the callback
    // can stop the next save.
    KyExecSQL(C(), QStringLiteral("DELETE FROM TarifaManual WHERE ItinerarioLinha_Id = :I"), {{"I", removido}});
    EXPECT_EQ(Erro([&] {
                  // The progress callback receives the name of the phase and may throw to cancel.
                  // Erro reports an EAbort as "(abort)", which tells a cancel from a database
                  // error.
                  GravarItinerarios(C(), kLinha, pares, [](const QString& fase, int, int) {
                      if (fase.startsWith(QStringLiteral("Atualizando")))
                          throw EAbort();
                  });
              }),
              QStringLiteral("(abort)"));
    // All the pairs were chosen, yet only the original itinerary is there: what the save had
    // written before the cancel was undone.
    EXPECT_EQ(ItinerariosDaLinha(), QStringLiteral("9402-9403@1"));
}

// An itinerary is served when the line's stretches reach its end after its start. 9401 to 9406
// follows the line and is not listed, though it crosses both stretches; the two that run backwards
// are.
TEST_F(Itinerarios, ItinerarioSemTrechoQueOSirva)
{
    Itinerario(9401, 9406, 1);
    Itinerario(9405, 9402, 2); // against the line's direction
    Itinerario(9403, 9401, 3);
    auto q = ItinerariosSemTrecho(C(), kLinha);
    QStringList r;
    for (q->First(); !q->Eof(); q->Next())
        r << q->FieldByName("Origem").AsString() + QStringLiteral(">") + q->FieldByName("Destino").AsString();
    EXPECT_EQ(r.join(QLatin1Char('|')), QStringLiteral("ZZ CINCO>ZZ DOIS|ZZ TRES>ZZ UM"));
}

// Three cases side by side: an itinerary with kilometres, which stays; one with only an add-on,
// which goes together with it; and one with a manual fare, which goes only if the callback agrees.
TEST_F(Itinerarios, LimparRemoveSoOsSemKmPorPiso)
{
    const int comPiso = Itinerario(9401, 9406, 1);
    const int semPiso = Itinerario(9401, 9402, 2);
    const int comTarifa = Itinerario(9401, 9403, 3);
    KyExecSQL(C(),
              QStringLiteral(
                  "INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km) VALUES (:A, 9401, 55)"),
              {{"A", comPiso}});
    KyExecSQL(
        C(),
        QStringLiteral("INSERT INTO AdicionalTarifa (VigenciaTarifa_Id, ItinerarioLinha_Id, TipoAdicionalTarifa_Id,"
                       " Valor) VALUES (9401, :A, 9401, 1), (9401, :B, 9401, 1)"),
        {{"A", semPiso}, {"B", comPiso}});
    KyExecSQL(C(), QStringLiteral("INSERT INTO TarifaManual (ItinerarioLinha_Id) VALUES (:A)"), {{"A", comTarifa}});

    // Manual fares kept: the database refuses their itinerary and nothing is removed.
    int visitados = 0;
    // Answering false keeps the manual fare, so deleting its itinerary fails. All three must
    // remain, including the one without a fare that could have been deleted by itself.
    EXPECT_NE(Erro([&] {
                  LimparItinerariosSemPiso(
                      C(), kLinha, [](int) { return false; }, [&](const QString&, int pos, int) { visitados = pos; });
              }),
              std::nullopt);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ItinerarioLinha WHERE Linha_Id = 9401")), 3);

    QList<int> perguntados;
    EXPECT_EQ(LimparItinerariosSemPiso(
                  C(), kLinha,
                  [&](int id) {
                      perguntados << id;
                      return true;
                  },
                  [&](const QString&, int pos, int) { visitados = pos; }),
              2);
    // The question is asked only for the itinerary with a manual fare, not for each one removed.
    EXPECT_EQ(perguntados, QList<int>{comTarifa});
    // The progress counts every itinerary of the line, also the one that is kept: three visited,
    // two removed.
    EXPECT_EQ(visitados, 3);
    EXPECT_EQ(Lista(QStringLiteral("SELECT Id FROM ItinerarioLinha WHERE Linha_Id = 9401")), QString::number(comPiso));
    // The add-on of the itinerary that stays must survive; only those of the removed ones are
    // deleted.
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM AdicionalTarifa WHERE ItinerarioLinha_Id = :A"), {{"A", comPiso}}),
        1);
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM AdicionalTarifa WHERE ItinerarioLinha_Id = :A"), {{"A", semPiso}}),
        0);

    // Every itinerary with its kilometres: nothing to remove, the progress still runs to the end.
    visitados = 0;
    // The first callback may be empty here because there is nothing to ask about: the only
    // itinerary left has its kilometres.
    EXPECT_EQ(LimparItinerariosSemPiso(C(), kLinha, {}, [&](const QString&, int pos, int) { visitados = pos; }), 0);
    EXPECT_EQ(visitados, 1);
}

// Three itineraries show the value given: 20 when both ends lie on the first stretch, 0 when the
// end lies beyond it, and no change when the floor type already has a row.
TEST_F(Itinerarios, AdicionarKmPisoUmaVezPorTipoEmUmaTransacao)
{
    const int noPrimeiro = Itinerario(9401, 9403, 1);
    const int foraDoPrimeiro = Itinerario(9402, 9405, 2);
    const int jaTem = Itinerario(9402, 9404, 3);
    KyExecSQL(C(),
              QStringLiteral(
                  "INSERT INTO KmPisoTrecho (ItinerarioLinha_Id, PisoPoderConcedente_Id, Km) VALUES (:A, 9401, 7)"),
              {{"A", jaTem}});
    // Two rows are added, since the third itinerary already has one for this type.
    EXPECT_EQ(AdicionarKmPiso(C(), kLinha, 9401), 2);
    const auto km = [](int itinerario, int piso) {
        return Texto(
            QStringLiteral("SELECT Km FROM KmPisoTrecho WHERE ItinerarioLinha_Id = :I AND PisoPoderConcedente_Id = :P"),
            {{"I", itinerario}, {"P", piso}});
    };
    EXPECT_EQ(km(noPrimeiro, 9401), QStringLiteral("20"));
    EXPECT_EQ(km(foraDoPrimeiro, 9401), QStringLiteral("0"));
    // The 7 entered before is not replaced by a computed distance.
    EXPECT_EQ(km(jaTem, 9401), QStringLiteral("7"));
    // Every itinerary now has a row for the type, so repeating the call adds nothing.
    EXPECT_EQ(AdicionarKmPiso(C(), kLinha, 9401), 0);

    // Floor type 9402 has no rows yet, so a count of 0 after the failure means that none was left
    // behind.
    Falhar("KmPisoTrecho");
    EXPECT_NE(Erro([&] { AdicionarKmPiso(C(), kLinha, 9402); }), std::nullopt);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM KmPisoTrecho WHERE PisoPoderConcedente_Id = 9402")), 0);
}

TEST(KmPiso, ArredondaMetadesParaOPar)
{
    const std::pair<const char*, double> casos[] = {{"12.25", 12.2}, {"12.35", 12.4}, {"12.34", 12.3},
                                                    {"12.36", 12.4}, {"0.05", 0.0},   {"30", 30.0}};
    for (const auto& [km, esperado] : casos)
        EXPECT_DOUBLE_EQ(KmUmaDecimalPar(*Currency::parse(QString::fromLatin1(km))), esperado) << km;
}

// The result keeps four decimals, with halves going to the even digit: 0.0001 raised by 50% is
// 0.00015 and becomes 0.0002, but 0.0003 gives 0.00045 and becomes 0.0004. With 99.99 and 3.33%
// the exact 103.319667 becomes 103.3197.
TEST(Adicionais, ValorReajustadoExato)
{
    const std::tuple<const char*, const char*, const char*> casos[] = {
        {"12.50", "10", "13.7500"},   {"12.50", "0", "12.5000"},  {"12.50", "-50", "6.2500"},
        {"0.0001", "50", "0.0002"},   {"0.0003", "50", "0.0004"}, {"0.0001", "25", "0.0001"},
        {"99.99", "3.33", "103.3197"}};
    for (const auto& [valor, reajuste, esperado] : casos)
        EXPECT_EQ(ValorReajustado(*Currency::parse(QString::fromLatin1(valor)),
                                  *Currency::parse(QString::fromLatin1(reajuste)))
                      .toString(),
                  Currency::parse(QString::fromLatin1(esperado))->toString())
            << valor << " " << reajuste;
}

// The source validity 9401 has three add-ons, two of kind 9401 and one of kind 9403, with
// different direction flags so that a mix-up between rows would show.
TEST_F(Itinerarios, CopiarAdicionais)
{
    const int a = Itinerario(9401, 9403, 1);
    const int b = Itinerario(9401, 9406, 2);
    KyExecSQL(
        C(),
        QStringLiteral("INSERT INTO AdicionalTarifa (VigenciaTarifa_Id, ItinerarioLinha_Id, TipoAdicionalTarifa_Id,"
                       " Valor, Ida, Volta) VALUES (9401, :A, 9401, 12.5, 1, 0), (9401, :A, 9403, 4, 1, 1),"
                       " (9401, :B, 9401, 20, 0, 1)"),
        {{"A", a}, {"B", b}});
    // Each copied row as "itinerary:kind=value/flags", by id, so the order of insertion is checked
    // as well.
    const auto destino = [] {
        return Lista(
            QStringLiteral("SELECT CONCAT(ItinerarioLinha_Id, ':', TipoAdicionalTarifa_Id, '=', Valor, '/', Ida, Volta)"
                           " FROM AdicionalTarifa WHERE VigenciaTarifa_Id = 9402 ORDER BY Id"));
    };
    const QString A = QString::number(a), B = QString::number(b);

    // Without source rows, and with the password declined, nothing is written.
    EXPECT_EQ(Erro([&] { CopiarAdicionais(C(), kLinha, 9402, 9401, 0, Currency(10)); }),
              QStringLiteral("Nenhum registro encontrado."));
    // The last argument asks for confirmation before writing; false ends the copy with a count of
    // 0 and no error, unlike the case without source rows.
    EXPECT_EQ(CopiarAdicionais(C(), kLinha, 9401, 9402, 0, Currency(10), [] { return false; }), 0);
    EXPECT_EQ(destino(), QString());

    // One kind only, raised by 10%.
    EXPECT_EQ(CopiarAdicionais(C(), kLinha, 9401, 9402, 9401, Currency(10), [] { return true; }), 2);
    // 12.5 becomes 13.75 and 20 becomes 22, and the flags 10 and 01 are copied unchanged.
    EXPECT_EQ(destino(), A + QStringLiteral(":9401=13.7500/10|") + B + QStringLiteral(":9401=22.0000/01"));
    // Every kind: what the destination has already is passed over, so a second copy adds nothing.
    EXPECT_EQ(CopiarAdicionais(C(), kLinha, 9401, 9402, 0, Currency(-50)), 1);
    EXPECT_EQ(CopiarAdicionais(C(), kLinha, 9401, 9402, 0, Currency(-50)), 0);
    // Only kind 9403 was missing: 4 lowered by 50% gives 2. The two rows copied earlier keep their
    // raised values and are not adjusted again.
    EXPECT_EQ(destino(), A + QStringLiteral(":9401=13.7500/10|") + B + QStringLiteral(":9401=22.0000/01|") + A
                             + QStringLiteral(":9403=2.0000/11"));

    // A failing insert rolls the whole copy back.
    KyExecSQL(C(), QStringLiteral("DELETE FROM AdicionalTarifa WHERE VigenciaTarifa_Id = 9402"));
    Falhar("AdicionalTarifa");
    EXPECT_NE(Erro([&] { CopiarAdicionais(C(), kLinha, 9401, 9402, 0, Currency(0)); }), std::nullopt);
    EXPECT_EQ(destino(), QString());
}

// Vias: the sections of the stretches once each, the choice replacing the vias; toll-plaza
// sections: only added, a section taken off the choice stays linked.
TEST_F(Itinerarios, ViasEPracas)
{
    // Section codes in order, with a star on those already linked to the line, that is, with a
    // nonzero Vinculo_Id.
    const auto codigos = [](const std::vector<TSecaoLinha>& s) {
        QStringList r;
        for (const TSecaoLinha& x : s)
            r << x.Codigo + (x.Vinculo_Id != 0 ? QStringLiteral("*") : QString());
        return r.join(QLatin1Char(' '));
    };
    // Section 9404 belongs to both stretches but is listed once.
    EXPECT_EQ(codigos(SecoesLinha(C(), kLinha, false)), QStringLiteral("9401 9402 9403 9404 9405 9406"));
    GravarSecoesLinha(C(), kLinha, false, {9403, 9402});
    // The vias are stored in the order they were chosen, not in the order of the line.
    EXPECT_EQ(Lista(QStringLiteral("SELECT Seccionamento_Id FROM LinhaVia WHERE Linha_Id = 9401 ORDER BY Id")),
              QStringLiteral("9403|9402"));
    GravarSecoesLinha(C(), kLinha, false, {9405});
    EXPECT_EQ(codigos(SecoesLinha(C(), kLinha, false)), QStringLiteral("9401 9402 9403 9404 9405* 9406"));

    GravarSecoesLinha(C(), kLinha, true, {9402, 9404});
    // The second choice repeats 9404 and leaves out 9402: the repeated one is not linked twice and
    // the missing one keeps its link.
    GravarSecoesLinha(C(), kLinha, true, {9404, 9406});
    EXPECT_EQ(Lista(QStringLiteral("SELECT Seccionamento_Id FROM LinhaPracaPedagio WHERE Linha_Id = 9401 ORDER BY Id")),
              QStringLiteral("9402|9404|9406"));
    // The flag also keeps the two tables apart: saving toll-plaza sections left the single via,
    // 9405, alone.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM LinhaVia WHERE Linha_Id = 9401")), 1);
}

// State lines: only other lines of an authority with a state; the choice replaces the links.
TEST_F(Itinerarios, LinhasEstaduais)
{
    // Only codes beginning with 9 are compared, so other lines in the database do not disturb the
    // result. A star marks a line already linked.
    const auto ofertas = [] {
        QStringList r;
        for (const TLinhaEstadual& l : LinhasEstaduais(C(), kLinha))
            if (l.Codigo.startsWith(QLatin1Char('9')))
                r << l.Codigo + (l.Vinculo_Id != 0 ? QStringLiteral("*") : QString());
        return r.join(QLatin1Char(' '));
    };
    EXPECT_EQ(ofertas(), QStringLiteral("94002"));
    GravarLinhasEstaduais(C(), kLinha, {kLinhaEstadual});
    EXPECT_EQ(ofertas(), QStringLiteral("94002*"));
    // An empty choice is valid and removes every link of the line.
    GravarLinhasEstaduais(C(), kLinha, {});
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM EstaduaisLinha WHERE Linha_Id = 9401")), 0);
    // Asked from the state line itself, which was on offer to the other line, so only the rule
    // against offering a line to itself can keep it out.
    bool propria = false;
    for (const TLinhaEstadual& l : LinhasEstaduais(C(), kLinhaEstadual))
        propria = propria || l.Id == kLinhaEstadual;
    EXPECT_FALSE(propria);
}

} // namespace linhasItinerarios
