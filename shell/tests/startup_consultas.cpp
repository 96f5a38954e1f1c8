/*
 * Runs the look-ups, rule checks, contract check and receivables list of dm against rows inserted
 * for the purpose and compares the answers with fixed values. SetUp loads a shared network of
 * states, localities and sections; the tests add their own rows with exec(), and set session
 * values with sessao() and the server's clock with relogio() before the call that depends on them.
 * erroDe() gives the error text of a call, empty when nothing was raised and "<abort>" for a quiet
 * abort. Where a method opens a dialog, whenModal() is given its handler first, because the method
 * returns only after the dialog closes.
 */
#include "startup_dm_support.h"

#include "Exception.h"
#include "Formats.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"
#include "KyQuery.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// Arguments are year, month and day, so data(2026, 1, 29) is 29 January 2026.
TDateTime data(int a, int m, int d)
{
    return TDateTime::fromDate(a, m, d);
}

// A small network: states of two countries and regions, localities in three time zones, sections
// of every kind, and user 7 answering for section 3 directly and section 4 through a group.
class ConsultasTest : public DMTest {
protected:
    void SetUp() override
    {
        DMTest::SetUp();
        // Many expected values hang on these rows. FusoHorario is in minutes relative to the
        // server, so -60 is an hour behind. Sections 2 and 7 lie in RO, 3 and 4 in PR, 1 in SP, 5
        // in Paraguay and 6 in AC. Section 3 is administered by 4 and section 7 by 2, while
        // section 5 has no administering section. User 8 holds section 5 and, through a group,
        // section 6, so a filter that forgot to check the user would let them through.
        exec({
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR'), (2, 'Paraguai', 'PY')"),
            QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (1, 'Norte'), (2, 'SUL'), (3, 'Sudeste')"),
            QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, Regiao_Id) VALUES (1, 'RO', 'Rondônia', 1, 1),"
                           " (2, 'SP', 'São Paulo', 1, 3), (3, 'PR', 'Paraná', 1, 2), (4, 'CE', 'Central', 2, NULL),"
                           " (5, 'AC', 'Acre', 1, 1)"),
            QStringLiteral(
                "INSERT INTO Localidade (Id, Nome, UF_Id, FusoHorario) VALUES (1, 'Porto Velho', 1, -60),"
                " (2, 'São Paulo', 2, 0), (3, 'Curitiba', 3, 0), (4, 'Assunção', 4, -60), (5, 'Rio Branco', 5, -120),"
                " (6, 'Ji-Paraná', 1, -60)"),
            QStringLiteral(
                "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id, Seccionamento_Id_Administracao,"
                " BloquearReservaPoltrona, TempoBloquearAcessoExtra) VALUES"
                " (1, '0001', 'Matriz', 'Departamento', 2, 1, 0, 0),"
                " (2, '0002', 'Agência Porto Velho', 'Agência', 1, 2, 1, 1),"
                " (3, '0003', 'Garagem Curitiba', 'Garagem', 3, 4, 0, 0),"
                " (4, '0004', 'Turismo Curitiba', 'Agência de Turismo', 3, 4, 0, 0),"
                " (5, '0005', 'Secção Assunção', 'Secção', 4, NULL, 0, 0),"
                " (6, '0006', 'Agência Rio Branco', 'Agência', 5, 6, 0, 0),"
                " (7, '0007', 'Agência Ji-Paraná', 'Agência', 6, 2, 0, 0)"),
            QStringLiteral("INSERT INTO UsuarioSeccionamento (Usuario_Id, Seccionamento_Id) VALUES (7, 3), (8, 5)"),
            QStringLiteral("INSERT INTO GrupoSeccionamento (Id, Descricao) VALUES (1, 'Sul'), (2, 'Outro')"),
            QStringLiteral(
                "INSERT INTO GrupoSeccionamentoItem (GrupoSeccionamento_Id, Seccionamento_Id) VALUES (1, 4), (2, 6)"),
            QStringLiteral(
                "INSERT INTO UsuarioGrupoSeccionamento (Usuario_Id, GrupoSeccionamento_Id) VALUES (7, 1), (8, 2)"),
        });
    }

    void parametro(const QString& nome, const QString& valor)
    {
        // Both values are put between quotes in the SQL as they stand, so callers pass texts
        // without apostrophes. The two-argument form of arg() replaces both markers in one pass,
        // so a percent sign in nome cannot be taken for the second marker.
        exec({QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('%1', '%2')").arg(nome, valor)});
    }

    // Tests the filter by running it in a query instead of comparing its text, so the wording of
    // the condition may change as long as the same sections come out. The ids are sorted to make
    // the list comparable.
    QList<int> secoesFiltradas()
    {
        QString sql = QStringLiteral("SELECT Id FROM Seccionamento");
        const QString filtro = dm.FiltroSetor(QStringLiteral("Seccionamento.Id"));
        // FiltroSetor returns a bare condition without WHERE, and an empty text when the user is
        // not restricted. WHERE must then be left out too, or the statement would not parse.
        if (!filtro.isEmpty())
            sql += QStringLiteral(" WHERE ") + filtro;
        std::unique_ptr<TKyZReadOnlyQuery> q(dm.CriarROQuery());
        q->setSQL(sql + QStringLiteral(" ORDER BY Id"));
        q->Open();
        QList<int> ids;
        for (q->First(); !q->Eof(); q->Next())
            ids << q->FieldAt(0).AsInteger();
        return ids;
    }
};

} // namespace

TEST_F(ConsultasTest, TheSectorFilterLimitsToTheUsersSectionsUnlessTheRightSaysOtherwise)
{
    // A user holding "Não restringir setor de trabalho" gets no filter and sees everything.
    naoRestringir(true);
    EXPECT_FALSE(dm.RestringirSetor());
    EXPECT_EQ(dm.FiltroSetor(QStringLiteral("Seccionamento.Id")), QString());
    EXPECT_EQ(secoesFiltradas(), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(dm.Seccionamento_Nome(QStringLiteral("0005"), true), QStringLiteral("Secção Assunção"));

    // Without it: the session's section, the user's own and those of the user's groups.
    naoRestringir(false);
    EXPECT_TRUE(dm.RestringirSetor());
    // Section 1 is the session's, 3 comes from UsuarioSeccionamento and 4 from group 1, which user
    // 7 holds. Sections 5 and 6 are tied to user 8 and 2 and 7 to nobody, so they stay out.
    EXPECT_EQ(secoesFiltradas(), (QList<int>{1, 3, 4}));
    // The column name given by the caller has to reach each of the three conditions, one for each
    // source of sections. A place where it was fixed would lower the count and break queries that
    // use an alias.
    EXPECT_EQ(dm.FiltroSetor(QStringLiteral("X.Secc")).count(QStringLiteral("X.Secc")), 3);
    // A right blocked for the user (enabled but hidden) restricts too.
    naoRestringir(true, false);
    EXPECT_TRUE(dm.RestringirSetor());

    // A code outside the user's sections reads as unknown.
    EXPECT_EQ(dm.Seccionamento_Nome(QStringLiteral("0005"), true), QString());
    // With false as the second argument the sector restriction is not applied, so section 5 is
    // found although it is outside the user's sections.
    EXPECT_EQ(dm.Seccionamento_Nome(QStringLiteral("0005"), false), QStringLiteral("Secção Assunção"));
    // Blanks around the code are ignored, and the section passes the restriction because it comes
    // from the user's group.
    EXPECT_EQ(dm.Seccionamento_Nome(QStringLiteral(" 0004 "), true), QStringLiteral("Turismo Curitiba"));
    // A code of blanks alone counts as no code and gives an empty name, not an error.
    EXPECT_EQ(dm.Seccionamento_Nome(QStringLiteral("   "), false), QString());
    // The quotes are part of the value looked for; no section has such a code, so the name is
    // empty.
    EXPECT_EQ(dm.Seccionamento_Nome(QStringLiteral("0' OR '1'='1"), false), QString());
    // Agencies only; stock sections are every kind but the plain section.
    EXPECT_EQ(dm.SeccionamentoAgencia_Nome(QStringLiteral("0003"), false), QString());
    // An agency here means both types 'Agência' and 'Agência de Turismo'; the garage 0003 above is
    // neither.
    EXPECT_EQ(dm.SeccionamentoAgencia_Nome(QStringLiteral("0004"), false), QStringLiteral("Turismo Curitiba"));
    // Section 0005 has the type 'Secção', the one kind left out of the stock sections, while the
    // garage is accepted.
    EXPECT_EQ(dm.SeccionamentoEstoque_Nome(QStringLiteral("0005"), false), QString());
    EXPECT_EQ(dm.SeccionamentoEstoque_Nome(QStringLiteral("0003"), false), QStringLiteral("Garagem Curitiba"));
}

TEST_F(ConsultasTest, SectionValuesByCode)
{
    EXPECT_EQ(dm.Seccionamento_Id(QStringLiteral("0004")), 4);
    // An unknown code gives 0 for an id and an empty text for a state or a name. Callers have to
    // test for these values, since no error is raised.
    EXPECT_EQ(dm.Seccionamento_Id(QStringLiteral("9999")), 0);
    EXPECT_EQ(dm.SeccionamentoUF(QStringLiteral("0002")), QStringLiteral("RO"));
    EXPECT_EQ(dm.SeccionamentoUF(QStringLiteral("9999")), QString());
    EXPECT_EQ(dm.Seccionamento_BloqueioReservaPoltrona(QStringLiteral("0002")), 1);
    // The answer follows TempoBloquearAcessoExtra of the section: 1 for 0002 and 0 for 0001.
    EXPECT_TRUE(dm.TempoExtraBloqueioHabilitado(QStringLiteral("0002")));
    EXPECT_FALSE(dm.TempoExtraBloqueioHabilitado(QStringLiteral("0001")));
    // The region of the administering section's state.
    EXPECT_EQ(dm.VerificarSeccionamentoRegiao(7), 1);
    // Section 3 is administered by section 4 in Curitiba, whose state PR belongs to region 2.
    // Section 7 above goes through section 2 to RO and region 1, and section 1 administers itself,
    // which gives SP and region 3.
    EXPECT_EQ(dm.VerificarSeccionamentoRegiao(3), 2);
    EXPECT_EQ(dm.VerificarSeccionamentoRegiao(1), 3);
    // Section 5 has no administering section and its state has no region, yet the answer is 3, the
    // same number section 1 gets. The result alone does not tell the two situations apart.
    EXPECT_EQ(dm.VerificarSeccionamentoRegiao(5), 3);
    // Line types: same state, another state, another country; nothing for an unknown section.
    EXPECT_EQ(dm.CalcTipLin(QStringLiteral("0002"), QStringLiteral("0007")), QStringLiteral("2"));
    EXPECT_EQ(dm.CalcTipLin(QStringLiteral("0002"), QStringLiteral("0004")), QStringLiteral("3"));
    EXPECT_EQ(dm.CalcTipLin(QStringLiteral("0004"), QStringLiteral("0005")), QStringLiteral("4"));
    EXPECT_EQ(dm.CalcTipLin(QStringLiteral("0004"), QStringLiteral("9999")), QString());
    EXPECT_TRUE(dm.VerificaTrechoEstadual(QStringLiteral("0002"), QStringLiteral("0007")));
    EXPECT_FALSE(dm.VerificaTrechoEstadual(QStringLiteral("0002"), QStringLiteral("0004")));
    // An unknown end makes the stretch not in-state: the answer is false and no error is raised.
    EXPECT_FALSE(dm.VerificaTrechoEstadual(QStringLiteral("0002"), QStringLiteral("9999")));
    EXPECT_TRUE(dm.VerificaEstadualRO(QStringLiteral("0002"), QStringLiteral("0007")));
    // Both sections lie in PR, so the stretch stays within one state, but that state is not RO and
    // the check must still say no.
    EXPECT_FALSE(dm.VerificaEstadualRO(QStringLiteral("0003"), QStringLiteral("0004")));
}

TEST_F(ConsultasTest, TheLocalTimeOfASectionFollowsItsZoneAndDaylightSavingAcrossMidnight)
{
    // The summer period adds 60 minutes and is attached to locality 5 only, the one of section
    // 0006. Section 0002 shares the clock below but gets no summer hour.
    exec({QStringLiteral("INSERT INTO HorarioVerao (Id, Descricao, DataInicial, HoraInicial, DataFinal, HoraFinal,"
                         " DiferencaFuso) VALUES (1, 'VERAO', '2026-11-01', '00:00', '2027-02-20', '23:59:59', 60)"),
          QStringLiteral("INSERT INTO HorarioVeraoLocalidade (HorarioVerao_Id, Localidade_Id) VALUES (1, 5)")});
    // Half past midnight is chosen so that an hour's shift changes the date as well as the time.
    relogio("2026-12-14 00:30:00");
    // Section 0002: 00:30 less 60 minutes is 23:30 on the 13th. Section 0006: 00:30 less 120
    // minutes plus 60 of summer time is also 23:30 on the 13th. An offset applied to the time
    // alone would keep the 14th.
    const struct {
        const char* codigo;
        TDateTime esperado;
    } casos[] = {
        {"0001", TDateTime::fromDateTime(2026, 12, 14, 0, 30)},  // the server's own zone
        {"0002", TDateTime::fromDateTime(2026, 12, 13, 23, 30)}, // an hour behind: the day before
        {"0006", TDateTime::fromDateTime(2026, 12, 13, 23, 30)}, // two hours behind, one back in summer
        {"9999", TDateTime::fromDateTime(2026, 12, 14, 0, 30)},  // unknown: the server's clock
    };
    for (const auto& c : casos)
        EXPECT_EQ(dm.Seccionamento_DataHora(QString::fromLatin1(c.codigo)), c.esperado) << c.codigo;
    // Out of the summer period the plain offset holds.
    relogio("2027-03-01 01:15:00");
    // The summer period ended on 20/02, so the full 120 minutes count: 01:15 on 1 March becomes
    // 23:15 on 28 February, which also crosses the month's end.
    EXPECT_EQ(dm.Seccionamento_DataHora(QStringLiteral("0006")), TDateTime::fromDateTime(2027, 2, 28, 23, 15));
    // The session's section.
    sessao(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0002"));
    // Without an argument the code comes from the session: 0002 is 60 minutes behind, so 01:15
    // becomes 00:15 of the same day.
    EXPECT_EQ(dm.Seccionamento_DataHora(), TDateTime::fromDateTime(2027, 3, 1, 0, 15));
}

TEST_F(ConsultasTest, TheContractCheckRefusesSectionsWithoutAContractInForceOrBlocked)
{
    // The limit of five days is added to the date checked before it is compared with the end of a
    // contract; the cases below depend on this number.
    parametro(QStringLiteral("PrazoLimiteEmDiasParaAcessoTerceiroVencido"), QStringLiteral("5"));
    // The newest situation of a section decides, not the presence of a blocked one. Section 2 was
    // blocked and then became normal, so it passes this step; section 6 has the same two values in
    // the opposite order and is refused. Sections 3, 6 and 7 have no contract rows, which lets
    // them get as far as the situation check.
    exec({QStringLiteral(
              "INSERT INTO SeccionamentoContrato (Seccionamento_Id, Numero, DataInicial, DataFinal, Situacao) VALUES"
              " (2, 'A', '2026-01-01', '2026-02-03', 'Ativo'), (2, 'B', '2026-02-10', '2027-01-03', 'Ativo'),"
              " (4, 'C', '2026-01-01', '2026-12-31', 'Inativo')"),
          QStringLiteral(
              "INSERT INTO SeccionamentoSituacao (Seccionamento_Id, Situacao) VALUES"
              " (2, 'Bloqueada'), (2, 'Normal'), (3, 'Normal'), (4, 'Normal'), (6, 'Normal'), (6, 'Bloqueada')")});
    // The first marker takes the date checked, not the date with the limit days added, and the
    // second takes the section's code.
    const QString semContrato = QStringLiteral("Não existe contrato vigente em %1 para o seccionamento %2.");
    // Contract A ends on 03/02/2026: 29/01 plus 5 days is 03/02 and passes, 30/01 gives 04/02 and
    // is refused, as B starts only on 10/02. B ends on 03/01/2027: 29/12 plus 5 is 03/01 and
    // passes, 30/12 gives 04/01 and is refused. The start is compared with the day itself:
    // 31/12/2025 is refused although five days later A is in force.
    const struct {
        const char* caso;
        const char* codigo;
        TDateTime dia;
        QString erro;
    } casos[] = {
        // The limit days are calendar days: across the month's end and the year's end.
        {"limit inside the month", "0002", data(2026, 1, 29), QString()},
        {"limit past the month's end", "0002", data(2026, 1, 30),
         semContrato.arg(QStringLiteral("30/01/2026"), QStringLiteral("0002"))},
        {"limit into the next month", "0002", data(2026, 2, 27), QString()},
        {"limit on the year's last contract day", "0002", data(2026, 12, 29), QString()},
        {"limit past the year's end", "0002", data(2026, 12, 30),
         semContrato.arg(QStringLiteral("30/12/2026"), QStringLiteral("0002"))},
        {"before the first contract", "0002", data(2025, 12, 31),
         semContrato.arg(QStringLiteral("31/12/2025"), QStringLiteral("0002"))},
        {"only an inactive contract", "0004", data(2026, 6, 1),
         semContrato.arg(QStringLiteral("01/06/2026"), QStringLiteral("0004"))},
        {"no contract rows at all", "0003", data(2026, 6, 1), QString()},
        {"blocked as its newest situation", "0006", data(2026, 6, 1),
         QStringLiteral("Seccionamento 0006 bloqueado.\r\nFavor entrar em contato com o Comercial.")},
        {"no situation at all reads as blocked", "0007", data(2026, 6, 1),
         QStringLiteral("Seccionamento 0007 bloqueado.\r\nFavor entrar em contato com o Comercial.")},
        {"an unknown section", "9999", data(2026, 6, 1),
         semContrato.arg(QStringLiteral("01/06/2026"), QStringLiteral("9999"))},
    };
    for (const auto& c : casos) {
        // The whole text is compared, and an empty erro means that the section is accepted. An
        // unknown section fails on the contract, unlike section 0003, which exists without
        // contract rows and passes.
        EXPECT_EQ(erroDe([&] { dm.VerificarSeccionamentoContrato(QString::fromLatin1(c.codigo), c.dia); }), c.erro)
            << c.caso;
    }
    // Without arguments: the session's section on its local date (the server's, not the
    // workstation's): 30/12 at the server is still 29/12 an hour west.
    sessao(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0002"));
    // 00:30 on 30/12 at the server is 23:30 on 29/12 in section 0002; five days on is 03/01/2027,
    // the last day of contract B, so the call passes.
    relogio("2026-12-30 00:30:00");
    EXPECT_EQ(erroDe([&] { dm.VerificarSeccionamentoContrato(); }), QString());
    // One hour later the section itself has reached 30/12, at 00:30. The limit now falls on
    // 04/01/2027, past the contract, and the error names the local date.
    relogio("2026-12-30 01:30:00");
    EXPECT_EQ(erroDe([&] { dm.VerificarSeccionamentoContrato(); }),
              semContrato.arg(QStringLiteral("30/12/2026"), QStringLiteral("0002")));
    // With a date alone the section still comes from the session; 01/03/2026 plus five days lies
    // well within contract B.
    EXPECT_EQ(erroDe([&] { dm.VerificarSeccionamentoContrato(data(2026, 3, 1)); }), QString());
}

TEST_F(ConsultasTest, ChecksAgainstParameterLists)
{
    // The lists do not all mean the same: CategoriaPermitidaMilitar names the categories that are
    // allowed, CategoriaNaoMarcaIdosoParcial those that are not. The checks below therefore give
    // opposite answers for LD.
    parametro(QStringLiteral("CategoriaPermitidaMilitar"), QStringLiteral("LD,EXE"));
    parametro(QStringLiteral("CategoriaNaoMarcaIdosoParcial"), QStringLiteral("LD"));
    parametro(QStringLiteral("UFPermissaoAtendimentoMilitar"), QStringLiteral("SP,RO"));
    parametro(QStringLiteral("UFPermissaoAtendimentoEstudanteParcial"), QStringLiteral("SP"));
    parametro(QStringLiteral("BloqueioInternacionalPorLinha"), QStringLiteral("00120-1;00300-2"));
    parametro(QStringLiteral("BloqueioInternacionalPorAgencia"), QStringLiteral("Sim"));
    parametro(QStringLiteral("BPeHabilitado_Seccionamento"), QStringLiteral("S"));
    // Containment ignoring case, not list membership.
    EXPECT_FALSE(dm.CategoriaNaoPermitidaMilitar(QStringLiteral("ld")));
    // "D" is no entry of "LD,EXE" but occurs in its text, so it counts as allowed. Splitting the
    // list at the commas would change this answer.
    EXPECT_FALSE(dm.CategoriaNaoPermitidaMilitar(QStringLiteral("D")));
    EXPECT_TRUE(dm.CategoriaNaoPermitidaMilitar(QStringLiteral("CL")));
    EXPECT_TRUE(dm.CategoriaNaoPermitidaIdosoParcial(QStringLiteral("ld")));
    EXPECT_FALSE(dm.CategoriaNaoPermitidaIdosoParcial(QStringLiteral("EX")));
    // No row was inserted for this parameter. A missing list raises an error that names it,
    // instead of being read as an empty list.
    EXPECT_EQ(erroDe([&] { dm.CategoriaNaoPermitidaPasse(QStringLiteral("LD")); }),
              QStringLiteral("Parametro não configurado: CategoriaDisponivelPasseDeficiente"));

    // The state of the session's section must be one of the list.
    const QString estado = QStringLiteral("Estado não liberado para este tipo de atendimento!");
    sessao(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0002"));
    // Section 0002 is in RO, which is in the military list "SP,RO" but not in the partial student
    // list "SP", so the same session passes one check and fails the other.
    EXPECT_EQ(erroDe([&] { dm.VerificarEstadoAtendimentoMilitar(); }), QString());
    EXPECT_EQ(erroDe([&] { dm.VerificarEstadoAtendimentoEstudanteParcial(); }), estado);
    sessao(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0004"));
    // Section 0004 is in PR, which the military list does not hold.
    EXPECT_EQ(erroDe([&] { dm.VerificarEstadoAtendimentoMilitar(); }), estado);

    // The international block: the line and the direction in the list, for a blocking agency.
    const QString bloqueio = QStringLiteral("Agência com restrição para venda nesta linha e sentido!");
    EXPECT_EQ(erroDe([&] { dm.VerificarBloqueioInternacional(QStringLiteral("00120"), QStringLiteral("1")); }),
              bloqueio);
    EXPECT_EQ(erroDe([&] { dm.VerificarBloqueioInternacional(QStringLiteral("00999"), QStringLiteral("1")); }),
              QString());
    // The same line and direction pass once the agency switch is off, so both parameters are
    // needed for a block. The update takes effect on the next call, which means the value must be
    // read again and not kept from the first check.
    exec({QStringLiteral("UPDATE Parametro SET Valor = 'N' WHERE Nome = 'BloqueioInternacionalPorAgencia'")});
    EXPECT_EQ(erroDe([&] { dm.VerificarBloqueioInternacional(QStringLiteral("00120"), QStringLiteral("1")); }),
              QString());

    EXPECT_TRUE(dm.BPeHabilitado_Seccionamento(QStringLiteral("0002")));
    // A blank code is an error here, not a plain false, so callers must have a section before they
    // ask.
    EXPECT_EQ(erroDe([&] { dm.BPeHabilitado_Seccionamento(QStringLiteral(" ")); }),
              QStringLiteral("Seccionamento não informado!"));
}

TEST_F(ConsultasTest, RulesInForceOnADateByRegion)
{
    // TipoBloqueio 1 stands for the north, 2 for the south and 3 for every region. A null start or
    // end leaves a period open on that side, and a row in VigenciaCancel takes the whole period
    // out. So rule 11 does not count, rule 20 holds without limit, and rule 21 covers the south up
    // to 31/12/2026.
    exec({

        QStringLiteral("INSERT INTO Vigencia (Id, DataInicial, DataFinal) VALUES (1, '2026-01-01', '2026-06-30'),"
                       " (2, NULL, NULL), (3, '2026-01-01', NULL), (4, NULL, '2026-12-31')"),
        QStringLiteral(
            "INSERT INTO VigenciaCancel (Vigencia_Id, DataCancel, HoraCancel) VALUES (3, '2026-01-02', '10:00')"),
        // Type 2: the north only, in the first half of 2026; a cancelled every-region rule.
        QStringLiteral("INSERT INTO RegrasPorData (Id, Tipo, TipoBloqueio) VALUES (10, 2, 1), (11, 2, 3), (20, 3, "
                       "3), (21, 3, 2)"),
        QStringLiteral("INSERT INTO RegrasPorDataVigencia (RegrasPorData_Id, Vigencia_Id) VALUES (10, 1), (11, 3), "
                       "(21, 4), (20, 2)")});
    // Sections 2 (north), 3 (south, administered by 4) and 1 (south-east).
    EXPECT_TRUE(dm.VerificaRegraPorDataVigente(2, 2, data(2026, 3, 1)));
    // Section 3 belongs to the south. Of type 2, rule 10 is for the north only and rule 11 hangs
    // on the cancelled period, so nothing applies.
    EXPECT_FALSE(dm.VerificaRegraPorDataVigente(3, 2, data(2026, 3, 1)));
    // Period 1 ended on 30/06. Rule 11 would still cover 1 July by its dates, and only its
    // cancellation keeps the answer false.
    EXPECT_FALSE(dm.VerificaRegraPorDataVigente(2, 2, data(2026, 7, 1)));
    // Two rules in force: the one for every region decides for a south-eastern sector.
    EXPECT_TRUE(dm.VerificaRegraPorDataVigente(1, 3, data(2026, 3, 1)));
    // Rule 21 for the south ended with 2026; rule 20, with both dates null and meant for every
    // region, still gives a yes.
    EXPECT_TRUE(dm.VerificaRegraPorDataVigente(3, 3, data(2027, 3, 1)));
    // No rule of type 4 exists in this test, and without a rule the answer is false.
    EXPECT_FALSE(dm.VerificaRegraPorDataVigente(1, 4, data(2026, 3, 1)));
    // The two calls below take no section and read its id from the session, so it must be set
    // before them.
    sessao(QStringLiteral("Seccionamento_Id"), QStringLiteral("2"));
    EXPECT_TRUE(dm.VendaPorDataViagemVigencia(data(2026, 6, 30)));
    // By 2030 periods 1 and 4 are over and period 3 is cancelled. Only period 2, open on both
    // sides, is left, so the yes rests on rule 20.
    EXPECT_TRUE(dm.VigenciaPermissaoDescontoAutorizado(data(2030, 1, 1)));
}

// Rules of one type for the north and for the south at once: whichever is in force for the
// sector's region decides, however the rows are read.
TEST_F(ConsultasTest, AnyRuleInForceForTheRegionDecides)
{
    // Type 4 gives each region its own rule with overlapping periods: the north in 2026 and the
    // south from 2026 without end. A check that looked only at the first row read would take rule
    // 30 and refuse the south. For type 6 the southern period is cancelled, so before 2027 nothing
    // applies, and afterwards rule 41 covers every region.
    exec({

        QStringLiteral("INSERT INTO Vigencia (Id, DataInicial, DataFinal) VALUES (1, '2026-01-01', '2026-12-31'),"
                       " (2, '2026-01-01', NULL), (3, NULL, NULL), (4, '2027-01-01', NULL)"),
        QStringLiteral(
            "INSERT INTO VigenciaCancel (Vigencia_Id, DataCancel, HoraCancel) VALUES (3, '2026-01-02', '10:00')"),
        // Type 4: the north (the older rule) in 2026, the south from 2026 on. Type 6: the south
        // cancelled, every region from 2027.
        QStringLiteral("INSERT INTO RegrasPorData (Id, Tipo, TipoBloqueio) VALUES (30, 4, 1), (31, 4, 2), (40, 6, "
                       "2), (41, 6, 3)"),
        QStringLiteral("INSERT INTO RegrasPorDataVigencia (RegrasPorData_Id, Vigencia_Id) VALUES (30, 1), (31, 2), "
                       "(40, 3), (41, 4)")});
    struct Caso {
        const char* nome;
        int secc;
        int tipo;
        TDateTime dia;
        bool vigente;
    };
    // In March 2027 rule 31 is still in force, but it is for the south, so section 2 gets false
    // while section 3 gets true. Section 5 has no region: neither rule of type 4 fits it, and it
    // is covered only by rule 41, which is for every region.
    const Caso casos[] = {
        {"southern sector, northern rule older", 3, 4, data(2026, 3, 1), true},
        {"northern sector", 2, 4, data(2026, 3, 1), true},
        {"sector without region", 5, 4, data(2026, 3, 1), false},
        {"before both periods", 3, 4, data(2025, 12, 31), false},
        {"northern sector after its rule ended", 2, 4, data(2027, 3, 1), false},
        {"southern sector after the northern rule ended", 3, 4, data(2027, 3, 1), true},
        {"cancelled southern period", 3, 6, data(2026, 3, 1), false},
        {"every region, sector without region", 5, 6, data(2027, 2, 1), true},
        {"every region, northern sector", 2, 6, data(2027, 2, 1), true},
    };
    // The name of the case is added to a failure, and the loop goes on, so one run shows every
    // wrong combination.
    for (const Caso& c : casos)
        EXPECT_EQ(dm.VerificaRegraPorDataVigente(c.secc, c.tipo, c.dia), c.vigente) << c.nome;
}

TEST_F(ConsultasTest, CancellingAValidityPeriodTwiceIsRefused)
{
    exec({QStringLiteral("INSERT INTO Vigencia (Id, DataInicial) VALUES (5, '2026-01-01')")});
    // The reason is typed in the real dialog; the confirmation is answered by the responder.
    const auto motivo = [](const QString& texto) {
        // The handler runs later, when CancelarVigencia opens its dialog, and motivo has returned
        // by then. texto is therefore captured by value. An ASSERT in here leaves only the
        // handler, not the test.
        whenModal([texto](QWidget* w) {
            auto* dialog = qobject_cast<QDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Cancelar vigência"));
            auto* edit = dialog->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            // The edit limits the reason to 50 characters as it is typed.
            EXPECT_EQ(edit->maxLength(), 50);
            edit->setFocus();
            QTest::keyClicks(edit, texto);
            dialog->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
            // Makes sure the dialog is gone even if the OK button did not close it; otherwise
            // CancelarVigencia would keep waiting and the test would hang.
            closeIfOpen(*dialog);
        });
    };
    {
        // The responder answers the message boxes within this block in the order given and records
        // what was shown.
        KyMessageResponder respostas{mrNo};
        motivo(QStringLiteral("Engano"));
        // Answering No ends in a quiet abort even though a reason was typed.
        EXPECT_EQ(erroDe([&] { dm.CancelarVigencia(5); }), QStringLiteral("<abort>"));
        // The size is asserted before the first entry is read, and exactly one question may have
        // been asked.
        ASSERT_EQ(respostas.shown().size(), 1);
        EXPECT_EQ(respostas.shown()[0].text, QStringLiteral("Deseja realmente cancelar este registro?"));
        EXPECT_EQ(respostas.shown()[0].defaultButton, mbNo);
    }
    // Neither the typed reason nor the refused confirmation may leave a row behind.
    EXPECT_EQ(dm.ZMisc.Count(QStringLiteral("VigenciaCancel"), QStringLiteral("Vigencia_Id = 5")), 0);
    {
        // Two answers are ready, one for each of the two calls in this block. The first call
        // stores the cancellation and the second is refused.
        KyMessageResponder respostas{mrYes, mrYes};
        motivo(QStringLiteral("  Tarifa revista  "));
        EXPECT_EQ(erroDe([&] { dm.CancelarVigencia(5); }), QString());
        motivo(QStringLiteral("De novo"));
        EXPECT_EQ(erroDe([&] { dm.CancelarVigencia(5); }), QStringLiteral("Este registro já foi cancelado."));
    }
    // The refused second call must not leave its transaction open, since later calls share this
    // connection.
    EXPECT_FALSE(dm.Connection.InTransaction());
    EXPECT_EQ(dm.ZMisc.Count(QStringLiteral("VigenciaCancel"), QStringLiteral("Vigencia_Id = 5")), 1);
    // The reason was typed with blanks around it and is stored without them; 7 is the user. The
    // comparison with CURRENT_DATE gives 1 when the server's own date was stored. CONCAT_WS skips
    // nulls, so a missing user or reason would shorten the text and fail the comparison.
    EXPECT_EQ(dm.ZMisc.AsString(QStringLiteral(
                  "SELECT CONCAT_WS('|', Usuario_Id, Obs, DataCancel = CURRENT_DATE) FROM VigenciaCancel")),
              QStringLiteral("7|Tarifa revista|1"));
    // This insert goes round CancelarVigencia, so the refusal has to come from the table itself.
    EXPECT_THROW(exec({QStringLiteral("INSERT INTO VigenciaCancel (Vigencia_Id, DataCancel, HoraCancel) VALUES (5, "
                                      "CURRENT_DATE, CURRENT_TIME)")}),
                 ESqlError)
        << "one cancellation per period in the schema too";
    // Cancel in the reason dialog ends quietly.
    whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    // Period 5 is already cancelled, yet the answer is an abort and not the message about it. So
    // the reason is asked before the check for an earlier cancellation.
    EXPECT_EQ(erroDe([&] { dm.CancelarVigencia(5); }), QStringLiteral("<abort>"));
}

TEST_F(ConsultasTest, TheSmallChoiceDialogsAnswerNothingWhenCancelled)
{
    whenModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Escolha um tipo de grupo"));
        static_cast<QDialog*>(w)->reject();
    });
    // Cancelling gives -1 because 0 is a real answer: it is what OK returns below when nothing is
    // changed in the dialog. Callers must not treat 0 as cancelled here.
    EXPECT_EQ(dm.Verificar_TipoGrupoSeccionamento(), -1);
    whenModal([](QWidget* w) {
        auto* dialog = static_cast<QDialog*>(w);
        dialog->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        closeIfOpen(*dialog);
    });
    EXPECT_EQ(dm.Verificar_TipoGrupoSeccionamento(), 0);
    whenModal([](QWidget* w) {
        auto* dialog = static_cast<QDialog*>(w);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("CEEM Responsável"));
        auto* edit = dialog->findChild<QLineEdit*>();
        edit->setFocus();
        // The whole text is selected first, so the typed digits replace what the edit holds
        // instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("321"));
        dialog->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        closeIfOpen(*dialog);
    });
    EXPECT_EQ(dm.Informar_CEEMResponsavel_Codigo(), 321);
    whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    // Unlike the group type, this dialog gives 0 when it is cancelled.
    EXPECT_EQ(dm.Informar_CEEMResponsavel_Codigo(), 0);
}

TEST_F(ConsultasTest, CompaniesEmployeesLinesVehiclesAndSchedules)
{
    exec({

        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (50, 'Juridica', 'Viação Teste Ltda', "
                       "'VIAÇÃO TESTE'),"
                       " (60, 'Fisica', 'José da Silva', 'ZÉ')"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (50, '00012')"),
        QStringLiteral("INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD) VALUES (60, '000123', '000045')"),
        QStringLiteral(
            "INSERT INTO Usuarios (IdUser, Nome, Login, Pessoa_Id_Funcionario) VALUES (33, 'José', 'jose', 60)"),
        QStringLiteral(
            "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id) VALUES"
            " (1, '00120', 50, 2, 7), (2, '00300', NULL, 2, 4)"),
        QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa, Descricao_Reduzida) VALUES"
                       " (1, 'LD', 'Leito', 'LEITO'), (2, 'EX', 'Executivo', 'EXEC')"),
        QStringLiteral(
            "INSERT INTO VizoPoltrona (Id, Descricao, TipoVeiculoMisto) VALUES (1, 'Misto', 1), (2, 'Simples', 0)"),
        QStringLiteral("INSERT INTO VizoPoltronaTipoVeiculo (VizoPoltrona_Id, TipoVeiculo_Id, PoltronaInicial) VALUES "
                       "(1, 2, 1), (1, 1, 21), (1, 2, 31)"),
        QStringLiteral(
            "INSERT INTO Horario (Id, Linha_Id, Sentido, HoraSaida, TipoVeiculo_Id, VizoPoltrona_Id, "
            "VendaMultiplasTarifas) VALUES"
            " (1, 1, 'Ida', '10:30', 1, 1, 1), (2, 1, 'Ida', '08:00', 2, 2, 0), (3, 1, 'Volta', '09:00', 2, 2, 0)"),
        // Schedule 1 has an extra trip on the date besides its own.
        QStringLiteral(
            "INSERT INTO Viagem (Id, Horario_Id, Tipo, DataSaida, VizoPoltrona_Id, SincronizacaoNeo4j) VALUES"
            " (100, 1, 'Normal', '2026-12-14', 1, NOW()), (101, 2, 'Normal', '2026-12-14', 2, NULL),"
            " (102, 1, 'Extra', '2026-12-14', 2, NULL), (103, 3, 'Normal', '2026-12-14', 2, NULL)"),
        QStringLiteral("INSERT INTO ComplementoRota (Id, Seccionamento_Id) VALUES (1, 2), (2, 7), (3, 4)"),
        QStringLiteral("INSERT INTO ItinerarioLinhaRota (Id, Linha_Id) VALUES (1, 1)"),
        QStringLiteral(
            "INSERT INTO LinhaKmTempo (ItinerarioLinhaRota_Id, ComplementoRota_Id, Sentido, KmPercurso) VALUES"
            " (1, 1, 'Ida', 10), (1, 2, 'Ida', 130.5), (1, 3, 'Ida', 400), (1, 1, 'Volta', 390)"),
        QStringLiteral("INSERT INTO ViagemItem (Viagem_Id, ComplementoRota_Id, Ativa) VALUES (100, 1, 1), (100, 2, "
                       "1), (100, 3, 1)"),
        QStringLiteral("INSERT INTO UFOperadora (UF_Id, Tipo, Descricao) VALUES (1, 'ANTT', 'Operadora RO')"),
        QStringLiteral("INSERT INTO TipoBilhete (Codigo, Descricao) VALUES ('01', 'Normal')"),
        QStringLiteral("INSERT INTO SeccionamentoCartaoKycard (Seccionamento_Id, Ativo) VALUES (2, 1), (3, 0)")});

    EXPECT_EQ(dm.Empresa_Id(QStringLiteral("00012")), 50);
    EXPECT_EQ(dm.Empresa_Id(QString()), 0);
    EXPECT_EQ(dm.Empresa_NomeUsual(QStringLiteral("00012")), QStringLiteral("VIAÇÃO TESTE"));
    // The employee's code first, else the legacy terminal code; nothing for neither.
    EXPECT_EQ(dm.Funcionario_Id(QStringLiteral("000123"), QStringLiteral("999999")), 60);
    // With the first code empty, the second is compared with CodigoZVD. In the line above the
    // first code was found, and the unknown 999999 beside it did no harm.
    EXPECT_EQ(dm.Funcionario_Id(QString(), QStringLiteral("000045")), 60);
    EXPECT_EQ(dm.Funcionario_Id(QString(), QString()), 0);
    EXPECT_EQ(dm.Funcionario_NomeUsual(QString(), QStringLiteral("000045")), QStringLiteral("ZÉ"));
    // The code leads to person 60, and Pessoa_Id_Funcionario leads from there to user 33.
    EXPECT_EQ(dm.Funcionario_Usuario_Id(QStringLiteral("000123"), QString()), 33);

    EXPECT_EQ(dm.Linha_Descricao(QStringLiteral("00120")), QStringLiteral("Agência Porto Velho x Agência Ji-Paraná"));
    EXPECT_EQ(dm.Linha_Empresa(QStringLiteral("00120")), QStringLiteral("00012"));
    EXPECT_EQ(dm.Linha_Empresa(QStringLiteral("00300")), QString());
    EXPECT_TRUE(dm.VerificarLinhaEstadual(QStringLiteral("00120")));
    // The line runs from section 2 in RO to section 4 in PR, so it is not an in-state line; 00120
    // stays within RO.
    EXPECT_FALSE(dm.VerificarLinhaEstadual(QStringLiteral("00300")));
    // The distance is the difference between the kilometre marks of the two sections on the trip's
    // route: 130.5 less 10 is 120.5, and 400 less 10 is 390. The trip runs in the direction 'Ida';
    // taking the 'Volta' mark of 390 for section 0002 would give 10 in the second case.
    EXPECT_EQ(dm.VerificaKmPercurso(100, QStringLiteral("0002"), QStringLiteral("0007")), Currency::fromDouble(120.5));
    EXPECT_EQ(dm.VerificaKmPercurso(100, QStringLiteral("0002"), QStringLiteral("0004")), Currency::fromDouble(390));

    EXPECT_EQ(dm.TipoVeiculo_Id(QStringLiteral("EX")), 2);
    EXPECT_EQ(dm.TipoVeiculo_Id(QString()), 0);
    EXPECT_EQ(dm.TipoVeiculo_CategoriaZVD(1), QStringLiteral("LD"));
    EXPECT_EQ(dm.TipoVeiculo_DescricaoReduzida(QStringLiteral("LD")), QStringLiteral("LEITO"));
    // Layout 1 holds the seat ranges EX, LD and EX again; each category is listed once.
    EXPECT_EQ(dm.CategoriaZVD_Lista(1), QStringLiteral("EX,LD"));
    EXPECT_TRUE(dm.VerificarTipoVeiculoMisto(1));
    EXPECT_FALSE(dm.VerificarTipoVeiculoMisto(2));
    // The argument is the id of the schedule, not of a trip: schedule 1 has VendaMultiplasTarifas
    // set and schedule 2 has not.
    EXPECT_TRUE(dm.VerificarVendaMultiplasTarifas(1));
    EXPECT_FALSE(dm.VerificarVendaMultiplasTarifas(2));

    // Departure times of the direction, each schedule once, in time order.
    const auto horarios = dm.getHorarios(QStringLiteral("00120"), QStringLiteral("IDA"), data(2026, 12, 14));
    ASSERT_NE(horarios, nullptr);
    // Trips 100 and 102 both leave at 10:30 under schedule 1, and the time appears once. The 09:00
    // schedule runs in the other direction and is left out. "IDA" finds rows stored as 'Ida', so
    // case does not matter.
    EXPECT_EQ(*horarios, (QStringList{QStringLiteral("08:00:00"), QStringLiteral("10:30:00")}));
    // Without a trip on the day the result is a null pointer, not an empty list, and the same goes
    // for an empty line code below. Callers must test the pointer before using the list.
    EXPECT_EQ(dm.getHorarios(QStringLiteral("00120"), QStringLiteral("Ida"), data(2026, 12, 15)), nullptr);
    EXPECT_EQ(dm.getHorarios(QString(), QStringLiteral("Ida"), data(2026, 12, 14)), nullptr);
    // The first trip at the time by id, whatever order the server reads them in.
    const TDateTime dia = data(2026, 12, 14);
    // The time is given without seconds and in this form still finds the 10:30 departure.
    EXPECT_EQ(dm.getHorario_id(QStringLiteral("00120"), QStringLiteral("ida"), QStringLiteral("10:30"), dia), 1);
    EXPECT_EQ(dm.getViagem_id(QStringLiteral("00120"), QStringLiteral("ida"), QStringLiteral("10:30"), dia), 100);
    // Layout 1 belongs to trip 100; the extra trip 102 at the same time has layout 2. This shows
    // that the layout is taken from the same trip that getViagem_id returns.
    EXPECT_EQ(dm.getVizoPoltrona_id(QStringLiteral("00120"), QStringLiteral("ida"), QStringLiteral("10:30"), dia), 1);
    EXPECT_EQ(dm.getVeiculo(QStringLiteral("00120"), QStringLiteral("ida"), QStringLiteral("08:00"), dia), 2);
    // An empty direction finds no trip and gives 0; it does not stand for both directions.
    EXPECT_EQ(dm.getViagem_id(QStringLiteral("00120"), QString(), QStringLiteral("10:30"), dia), 0);
    // Trip 100 was inserted with a synchronization time, and the call sets it back to null.
    dm.AtualizarSincronizacaoNeo4j(100);
    EXPECT_TRUE(
        dm.ZMisc.IsNull(QStringLiteral("SincronizacaoNeo4j"), QStringLiteral("Viagem"), QStringLiteral("Id = 100")));

    EXPECT_EQ(dm.ConsultarUFOperadora(QStringLiteral("ANTT"), QStringLiteral("RO")), QStringLiteral("Operadora RO"));
    EXPECT_EQ(dm.TipoBilhete(QStringLiteral("01")), QStringLiteral("Normal"));
    EXPECT_EQ(dm.TipoBilhete_Descricao(QStringLiteral("01")), QStringLiteral("Normal"));
    // The two methods agree on a known code and differ on an unknown one: TipoBilhete_Descricao
    // raises this error, while TipoBilhete gives an empty text.
    EXPECT_EQ(erroDe([&] { dm.TipoBilhete_Descricao(QStringLiteral("99")); }),
              QStringLiteral("Tipo de bilhete não cadastrado ou indisponivel: 99"));
    EXPECT_EQ(dm.VerificarCategoriaNota(QStringLiteral("4")), 0);
    EXPECT_EQ(dm.VerificarCategoriaNota(QStringLiteral("3")), 6);
    // A text that is not a number raises an error, so the caller cannot mistake it for the result
    // 0.
    EXPECT_FALSE(erroDe([&] { dm.VerificarCategoriaNota(QStringLiteral("x")); }).isEmpty());

    // The card product: a partner agency may not use the module.
    EXPECT_TRUE(dm.VerificarAgenciaKyCard(2));
    // Section 3 has a row in the card table, but with Ativo 0, and a row that is not active does
    // not count.
    EXPECT_FALSE(dm.VerificarAgenciaKyCard(3));
    // The session's section at this point is not a card agency, so the check returns false without
    // raising an error.
    EXPECT_FALSE(dm.validarAgenciaParceira());
    sessao(QStringLiteral("Seccionamento_Id"), QStringLiteral("2"));
    EXPECT_TRUE(dm.VerificarAgenciaKyCard());
    // Once the session is in section 2, an active card agency, the same check raises instead of
    // returning.
    EXPECT_EQ(erroDe([&] { dm.validarAgenciaParceira(); }),
              QStringLiteral("Módulo não habilitado para este seccionamento!"));
}

// Codes holding a quote and a backslash are found as typed, and a code written as SQL finds nothing.
TEST_F(ConsultasTest, TypedCodesReachTheLookUpsAsValues)
{
    // Each backslash is escaped twice, once for C++ and once for SQL, and an apostrophe is doubled
    // for SQL. 'S''8\\\\' in this source is therefore stored as S'8\, the form the cases below
    // write as "S'8\\".
    exec({

        QStringLiteral(
            "INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id, BloquearReservaPoltrona) VALUES"
            " (8, 'S''8\\\\', 'Agência d''Oeste', 'Agência', 1, 1)"),
        QStringLiteral(
            "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual) VALUES (70, 'Juridica', 'Viação d''Oeste', 'D''OESTE'),"
            " (71, 'Fisica', 'João d''Ávila', 'D''ÁVILA')"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (70, 'E''1\\\\')"),
        QStringLiteral(
            "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD) VALUES (71, 'F''1\\\\', 'Z''1\\\\')"),
        QStringLiteral(
            "INSERT INTO Usuarios (IdUser, Nome, Login, Pessoa_Id_Funcionario) VALUES (34, 'João', 'joao.d', 71)"),
        QStringLiteral(
            "INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id) VALUES"
            " (3, 'L''3\\\\', 70, 8, 7)"),
        QStringLiteral(
            "INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Reduzida) VALUES (3, 'C''\\\\', 'CONV''')"),
        QStringLiteral("INSERT INTO TipoBilhete (Codigo, Descricao) VALUES ('''\\\\', 'Cortesia d''Oeste')")});
    // Ids are turned into text so that look-ups returning numbers and names fit in one table of
    // cases.
    const auto numero = [](int n) { return QString::number(n); };
    // The employee look-ups appear twice, once with each of their two codes and the other left
    // empty, so the comparison with Codigo and the one with CodigoZVD are tested separately. vazio
    // is "0" for look-ups that give a number and empty for those that give a text.
    const struct {
        const char* consulta;
        std::function<QString(const QString&)> ler;
        QString codigo;
        QString achado;
        QString vazio; // the answer to a code written as SQL
    } casos[] = {
        {"Seccionamento_Id", [&](const QString& c) { return numero(dm.Seccionamento_Id(c)); }, QStringLiteral("S'8\\"),
         QStringLiteral("8"), QStringLiteral("0")},
        {"Seccionamento_Nome", [&](const QString& c) { return dm.Seccionamento_Nome(c, false); },
         QStringLiteral("S'8\\"), QStringLiteral("Agência d'Oeste"), QString()},
        {"SeccionamentoAgencia_Nome", [&](const QString& c) { return dm.SeccionamentoAgencia_Nome(c, false); },
         QStringLiteral("S'8\\"), QStringLiteral("Agência d'Oeste"), QString()},
        {"Seccionamento_BloqueioReservaPoltrona",
         [&](const QString& c) { return numero(dm.Seccionamento_BloqueioReservaPoltrona(c)); }, QStringLiteral("S'8\\"),
         QStringLiteral("1"), QStringLiteral("0")},
        {"Empresa_Id", [&](const QString& c) { return numero(dm.Empresa_Id(c)); }, QStringLiteral("E'1\\"),
         QStringLiteral("70"), QStringLiteral("0")},
        {"Empresa_NomeUsual", [&](const QString& c) { return dm.Empresa_NomeUsual(c); }, QStringLiteral("E'1\\"),
         QStringLiteral("D'OESTE"), QString()},
        {"Funcionario_Id", [&](const QString& c) { return numero(dm.Funcionario_Id(c, QString())); },
         QStringLiteral("F'1\\"), QStringLiteral("71"), QStringLiteral("0")},
        {"Funcionario_Id ZVD", [&](const QString& c) { return numero(dm.Funcionario_Id(QString(), c)); },
         QStringLiteral("Z'1\\"), QStringLiteral("71"), QStringLiteral("0")},
        {"Funcionario_NomeUsual", [&](const QString& c) { return dm.Funcionario_NomeUsual(c, QString()); },
         QStringLiteral("F'1\\"), QStringLiteral("D'ÁVILA"), QString()},
        {"Funcionario_NomeUsual ZVD", [&](const QString& c) { return dm.Funcionario_NomeUsual(QString(), c); },
         QStringLiteral("Z'1\\"), QStringLiteral("D'ÁVILA"), QString()},
        {"Funcionario_Usuario_Id", [&](const QString& c) { return numero(dm.Funcionario_Usuario_Id(c, QString())); },
         QStringLiteral("F'1\\"), QStringLiteral("34"), QStringLiteral("0")},
        {"Funcionario_Usuario_Id ZVD",
         [&](const QString& c) { return numero(dm.Funcionario_Usuario_Id(QString(), c)); }, QStringLiteral("Z'1\\"),
         QStringLiteral("34"), QStringLiteral("0")},
        {"Linha_Descricao", [&](const QString& c) { return dm.Linha_Descricao(c); }, QStringLiteral("L'3\\"),
         QStringLiteral("Agência d'Oeste x Agência Ji-Paraná"), QString()},
        {"TipoVeiculo_Id", [&](const QString& c) { return numero(dm.TipoVeiculo_Id(c)); }, QStringLiteral("C'\\"),
         QStringLiteral("3"), QStringLiteral("0")},
        {"TipoVeiculo_DescricaoReduzida", [&](const QString& c) { return dm.TipoVeiculo_DescricaoReduzida(c); },
         QStringLiteral("C'\\"), QStringLiteral("CONV'"), QString()},
        {"TipoBilhete", [&](const QString& c) { return dm.TipoBilhete(c); }, QStringLiteral("'\\"),
         QStringLiteral("Cortesia d'Oeste"), QString()},
    };
    for (const auto& c : casos) {
        // The trace names the look-up in each failure below, because the comparisons themselves
        // show only the values.
        SCOPED_TRACE(c.consulta);
        EXPECT_EQ(c.ler(c.codigo), c.achado);
        // Read as SQL, this text would make the condition true for every row and return some
        // record. As a value it matches no code.
        EXPECT_EQ(c.ler(QStringLiteral("x' OR '1'='1")), c.vazio);
        // Here the text starts with a code that exists, so an answer other than the empty one
        // would mean that the part after it was cut off or run as SQL.
        EXPECT_EQ(c.ler(c.codigo + QStringLiteral("' OR ''='")), c.vazio);
    }
}

TEST_F(ConsultasTest, TheReceivablesListComputesTheAmountDueWithGraceDaysAndInterest)
{
    // Customer 70 has no company number of its own and gets it from the linked person 71. Locality
    // 2 has one postcode and locality 3 has two, which decides where the postcode comes from.
    // Title T1 has two differences, T3 is inactive, and T4 belongs to another contract.
    exec({

        QStringLiteral("UPDATE Localidade SET CodigoIBGE = '3550308' WHERE Id = 2"),
        QStringLiteral(
            "INSERT INTO LocalidadeCEP (Localidade_Id, CEP) VALUES (2, 1001000), (3, 80010000), (3, 80020000)"),
        QStringLiteral("INSERT INTO TipoLogradouro (Id, Descricao) VALUES (1, 'Rua')"),
        QStringLiteral("INSERT INTO Logradouro (Id, Nome) VALUES (1, 'das Flores')"),
        QStringLiteral(
            "INSERT INTO LocalidadeLogradouro (Id, Localidade_Id, Logradouro_Id, TipoLogradouro_Id, CEP) VALUES"
            " (1, 2, 1, 1, 1002000), (2, 3, 1, 1, 80030000)"),
        QStringLiteral("INSERT INTO Bairro (Id, Nome) VALUES (1, 'Centro')"),
        QStringLiteral("INSERT INTO LocalidadeBairro (Id, Localidade_Id, Bairro_Id) VALUES (1, 2, 1)"),
        QStringLiteral("INSERT INTO PessoaClassificacaoCliente (Id, Descricao, JurosMensal, CarenciaDias) VALUES (1, "
                       "'Corporativo', 3, 2)"),
        QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, Telefone1, Telefone2, "
                       "PessoaClassificacaoCliente_Id) VALUES"
                       " (50, 'Juridica', 'Viação Teste Ltda', 'VIAÇÃO TESTE', NULL, NULL, NULL),"
                       " (70, 'Fisica', 'Cliente Um', 'UM', NULL, '3333-0000', 1),"
                       " (71, 'Juridica', 'Coligada', 'COL', NULL, NULL, NULL),"
                       " (72, 'Juridica', 'Cliente Dois', 'DOIS', '4444-0000', NULL, NULL)"),
        QStringLiteral("INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo) VALUES (50, '00012')"),
        QStringLiteral("INSERT INTO PessoaJuridica (Pessoa_Id, CNPJ) VALUES (71, '11.222.333/0001-44'), (72, "
                       "'55.666.777/0001-88')"),
        QStringLiteral("INSERT INTO PessoaColigada (Pessoa_Id, Pessoa_Id_Coligada) VALUES (70, 71)"),
        // The newest residential address counts; its street and district come from the codes.
        QStringLiteral("INSERT INTO PessoaEndereco (Id, Pessoa_Id, Tipo, Localidade_Id, Logradouro, Numero, Bairro,"
                       " LocalidadeLogradouro_Id, LocalidadeBairro_Id) VALUES"
                       " (1, 70, 'Residencial', 3, 'Antiga', '1', 'Velho', NULL, NULL),"
                       " (2, 70, 'Residencial', 2, '', '12', NULL, 1, 1),"
                       " (3, 70, 'Comercial', 3, 'Comercial', '99', 'Outro', NULL, NULL),"
                       " (4, 72, 'Residencial', 3, 'Av. Brasil', '500', 'Batel', 2, NULL)"),
        QStringLiteral("INSERT INTO TipoDocumento (Id, Descricao, CodigoQUARVO) VALUES (3, 'Boleto bancário', 7)"),
        QStringLiteral("INSERT INTO Contrato (Id, Numero, Pessoa_Id_Empresa) VALUES (9, 9, 50), (10, 10, 50)"),
        QStringLiteral(
            "INSERT INTO ContaReceber (Id, Numero, DataLancamento, DataVencimento, DataRecebimento, Valor, Ativo,"
            " Pessoa_Id_Cliente, TipoDocumento_Id, Seccionamento_Id_Responsavel, Contrato_Id, Fatura_Id) VALUES"
            " (500, 'T1', '2026-02-01', '2026-03-01', NULL, 100, 1, 70, 3, 2, 9, 1),"
            " (501, 'T2', '2026-02-01', '2026-03-01', '2026-03-02', 50, 1, 72, 3, 2, 9, 2),"
            " (502, 'T3', '2026-02-01', '2026-03-01', NULL, 70, 0, 72, 3, 2, 9, 1),"
            " (503, 'T4', '2026-02-01', '2026-03-01', NULL, 80, 1, 72, 3, 2, 10, NULL)"),
        QStringLiteral("INSERT INTO ContaReceberDiferenca (ContaReceber_Id, Valor) VALUES (500, 15), (500, 5)")});
    // Interest depends on the date, so the clock is fixed before the query is opened.
    relogio("2026-03-31 12:00:00");
    std::unique_ptr<TKyZReadOnlyQuery> q(dm.CriarROQuery());
    q->setSQL(dm.ListaContasReceber());
    // Contract 9 holds T1, T2 and T3. A null Fatura_Id means no limit by invoice, and the inactive
    // T3 is left out, so two rows remain.
    q->ParamByName(QStringLiteral("Contrato_Id")).setAsInteger(9);
    q->ParamByName(QStringLiteral("Fatura_Id")).Clear();
    q->Open();
    QStringList colunas;
    for (int i = 0; i < q->FieldCount(); ++i)
        colunas << q->FieldAt(i).FieldName();
    // Names and order are both fixed here, because linha() below compares values by position only.
    EXPECT_EQ(
        colunas.join(QLatin1Char(',')),
        QStringLiteral(
            "Empresa_Codigo,Empresa_Nome,Empresa_NomeUsual,Cliente_NumDocto,Cliente_RazaoSocial,Cliente_Telefone,"
            "Cliente_Logradouro,Cliente_Numero,Cliente_Bairro,Cliente_Localidade,Cliente_LocalidadeNome,Cliente_UF,"
            "Cliente_UFNome,Cliente_CEP,NossoNumero,Numero,DataLancamento,DataVencimento,TotalTitulo,JurosMora,"
            "PrazoProtesto,Situacao,Banco,Agencia,NumeroCC,Responsavel_Codigo,CodigoQUARVO,ContaReceber_Id"));
    // Joins the fields of the record q stands on when it is called, so one comparison covers a
    // whole row and the same lambda serves again after Next().
    const auto linha = [&] {
        QStringList v;
        for (int i = 0; i < q->FieldCount(); ++i)
            v << q->FieldAt(i).AsString();
        return v.join(QLatin1Char('|'));
    };
    // The amount of T1 is 100 plus the differences 15 and 5, that is 120. Three per cent a month
    // is 0.1 per cent a day; 28 days make 2.8 per cent or 3.36, and the total is 123,36. The
    // residential address with the highest id is used, and its empty street is filled from the
    // code as RUA DAS FLORES.
    ASSERT_EQ(q->RecordCount(), 2);
    // 120,00 due since 03/03 (two grace days): 28 days at 3 % a month.
    EXPECT_EQ(
        linha(),
        QStringLiteral(
            "00012|Viação Teste Ltda|VIAÇÃO TESTE|11.222.333/0001-44|Cliente Um|3333-0000|RUA DAS FLORES|12|CENTRO|"
            "3550308|São Paulo|SP|SÃO PAULO|1001000|NULL|T1|01/02/2026|01/03/2026|123,36|0|NULL|A|NULL|NULL|NULL|"
            "0002|7|500"));
    // Customer 72 has a typed street, which is shown as typed although the address also points to
    // a coded one; only the postcode 80030000 is taken from the code. Curitiba has no CodigoIBGE,
    // so that column is empty.
    q->Next();
    // Received within the grace days: no interest; a locality with several postcodes gives the street's.
    EXPECT_EQ(linha(),
              QStringLiteral(
                  "00012|Viação Teste Ltda|VIAÇÃO TESTE|55.666.777/0001-88|Cliente Dois|4444-0000|Av. Brasil|500|Batel|"
                  "|Curitiba|PR|PARANÁ|80030000|NULL|T2|01/02/2026|01/03/2026|50|0|NULL|A|NULL|NULL|NULL|0002|7|501"));
    // Both parameters null: every active title.
    q->Close();
    // Fatura_Id is still null from the first run, since closing the query keeps its parameters.
    // T1, T2 and T4 are active, which makes three.
    q->ParamByName(QStringLiteral("Contrato_Id")).Clear();
    q->Open();
    EXPECT_EQ(q->RecordCount(), 3);
    // The query is closed before a parameter is changed, because the new value counts only from
    // the next Open().
    q->Close();
    q->ParamByName(QStringLiteral("Fatura_Id")).setAsInteger(2);
    q->Open();
    // Only T2 has invoice 2, and it is found with the contract still null, so each parameter
    // limits the list on its own.
    EXPECT_EQ(q->RecordCount(), 1);

    // By ids: those titles only, the inactive one too, with the same columns and amounts.
    SqlBinds binds;
    // ListaContasReceber puts the ids into binds while it builds the text, so the query must be
    // opened with that same binds. Id 999 has no title and adds no row.
    auto porIds = KyOpenQuery(dm.Connection, dm.ListaContasReceber({502, 500, 999}, binds), binds);
    QStringList titulos;
    for (porIds->First(); !porIds->Eof(); porIds->Next())
        titulos << porIds->FieldByName(QStringLiteral("Numero")).AsString() + QLatin1Char('=')
                       + porIds->FieldByName(QStringLiteral("TotalTitulo")).AsString();
    // T1 comes first although 502 was asked for first, so the order does not follow the list of
    // ids. T3 is overdue as well but stays at 70, as its customer has no classification and so no
    // interest rate.
    EXPECT_EQ(titulos.join(QLatin1Char(' ')), QStringLiteral("T1=123,36 T3=70"));
    EXPECT_EQ(porIds->FieldCount(), q->FieldCount());
}
