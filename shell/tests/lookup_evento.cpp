/*
 * Checks the TEvento look-ups against a small set of rows that the fixture inserts before each
 * test. A test builds an in-memory record, calls a look-up with a typed text, and then reads the
 * fields written or compares the message raised, which mensagemDe turns into a string. Between
 * them the tests cover the SQL of the whole look-up table, the normalising of codes, the sector
 * restriction, the choice dialog for ambiguous entries, and what stays in the record after a
 * refusal. The expected ids and names are those of the inserted rows, so changing a row means
 * checking the tests that rely on it.
 */
#include "startup_dm_support.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyDB.h"
#include "KyGuiTest.h"
#include "KyStdCtrls.h"
#include "uEvento.h"
#include "uMsgDadosDlg.h"
#include "lookup_support.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

// The message a call raises, "<abort>" for the silent abort, "<sql> ..." for a database error,
// empty when it raises nothing.
QString mensagemDe(const std::function<void()>& f)
{
    // C++ takes the first handler that matches, so the two special cases stand before the general
    // Exception one; placed after it, their marks could be lost. An exception of another family is
    // not caught and fails the test by itself.
    try {
        f();
    } catch (const EAbort&) {
        return QStringLiteral("<abort>");
    } catch (const ESqlError& e) {
        // The mark at the front is what the schema test looks for with startsWith, so the two must
        // be changed together.
        return QStringLiteral("<sql> ") + e.message();
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}

// Field names in these tests are plain ASCII, so Latin-1 conversion is enough here. Expected
// values with accents go through fromUtf8 or QStringLiteral instead.
int valor(const DataSet& ds, const char* campo)
{
    return ds.FieldByName(QString::fromLatin1(campo)).AsInteger();
}

QString texto(const DataSet& ds, const char* campo)
{
    return ds.FieldByName(QString::fromLatin1(campo)).AsString();
}

// Sections in three localities of two countries, user 7 at section 1 answering for section 12;
// two states "RO" in different countries; a supplier and employee, and a company.
class EventoTest : public DMTest {
protected:
    void SetUp() override
    {
        DMTest::SetUp();
        GetEvento();
        // Rows that others refer to come first: countries and regions, then states, localities and
        // sections, then persons and their company and employee rows. Some rows exist for a single
        // case: region 3 has an empty name, section 14 has the code 0000, and person 20 is not a
        // supplier. PessoaEmpresa gets no Id here, so a test that needs it must read it back.
        exec({
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (1, 'Brasil', 'BR'), (2, 'Paraguai', 'PY')"),
            QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (1, 'Norte'), (2, 'Oriental'), (3, '')"),
            QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (1, 1, 1), (2, 2, 2)"),
            QStringLiteral(
                "INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES (1, 'RO', 'Rondônia', 1, 1),"
                " (2, 'RO', 'Região Oriental', 2, 2), (3, 'SP', 'São Paulo', 1, 1)"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (1, 'Porto Velho', 1), (2, 'São Paulo', 3),"
                           " (3, 'Ciudad del Este', 2)"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Tipo, Localidade_Id, Administrativo) VALUES"
                           " (1, '0001', 'Matriz', 'Departamento', 2, 1),"
                           " (12, '0012', 'Agência Porto Velho', 'Agência', 1, 0),"
                           " (13, '1234', 'Garagem São Paulo', 'Garagem', 2, 0),"
                           " (14, '0000', 'Secção sem código', 'Secção', 3, 0)"),
            QStringLiteral("INSERT INTO UsuarioSeccionamento (Usuario_Id, Seccionamento_Id) VALUES (7, 12)"),
            QStringLiteral(
                "INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eFornecedor, eFuncionario, eEmpresa) VALUES"
                " (15, 'Fisica', 'Ana Souza', 'Ana', 1, 1, 0), (20, 'Jurídica', 'Viação X Ltda', 'Viação X', 0, 0, 1)"),
            QStringLiteral(
                "INSERT INTO PessoaEmpresa (Pessoa_Id, Codigo, PercentualIntermediacao) VALUES (20, '00007', 2.5)"),
            QStringLiteral("INSERT INTO PessoaJuridica (Pessoa_Id, CNPJ) VALUES (20, '12345678000195')"),
            QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF) VALUES (15, '123.456.789-09')"),
            QStringLiteral(
                "INSERT INTO PessoaFuncionario (Pessoa_Id, Codigo, CodigoZVD) VALUES (15, '0042', '000042')"),
        });
        // Every test starts with the sector restriction in force. Two tests lift it with
        // naoRestringir(true), so the state is set again here rather than assumed.
        naoRestringir(false);
    }

    // The names must match those secaoSetText passes below, since the look-up finds its target
    // fields by name.
    std::unique_ptr<TKyClientDataSet> secao()
    {
        return registro({{"Id", ftInteger},
                         {"Codigo", ftString},
                         {"Nome", ftString},
                         {"Localidade", ftString},
                         {"UF", ftString},
                         {"Pais", ftString}});
    }
    // The caller's condition comes before the message in the argument list, and both are texts, so
    // swapping them would still compile. The %s of the message receives the code after
    // normalising: typing 99 gives 0099.
    void secaoSetText(DataSet& ds, const QString& codigo, bool restringir, const QString& filtro = QString())
    {
        GetEvento().SeccionamentoSetText(
            ds, QStringLiteral("Id"), QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("Localidade"),
            QStringLiteral("UF"), QStringLiteral("Pais"), codigo, filtro,
            QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"), restringir);
    }
};

} // namespace

// Every look-up of the table runs its statement, with a caller's condition and the sector
// restriction, on the schema: a misspelt table or column fails here.
TEST_F(EventoTest, EveryLookupStatementRunsOnTheSchema)
{
    // The dataset is built from the entry's own argument names, and the same list is passed to
    // Executar as the target fields, so each entry finds exactly the fields it asks for. A new
    // entry in the table is covered without any change here.
    for (const TEntradaEvento& e : EntradasEvento()) {
        auto ds = std::make_unique<TKyClientDataSet>();
        for (const QString& a : e.Argumentos)
            ds->FieldDefs().Add(a, ftString, 100);
        ds->CreateDataSet();
        ds->Append();
        // The second text holds a quote and a backslash, the characters that would break a
        // statement if the text were pasted into it. Entries with an integer key skip it, because
        // it is no number and could not serve as their key.
        for (const QString& t : {QStringLiteral("987"), QStringLiteral("x'\\")}) {
            if (e.ChaveInteira && t != QStringLiteral("987"))
                continue;
            // The condition 1 = 1 is true for every row, so it exercises the place where a
            // caller's condition joins the statement without narrowing the result. The placeholder
            // follows the key: %d for an integer, %s for a text.
            const TChamadaEvento chamada{.Texto = t,
                                         .Filtro = QStringLiteral("1 = 1"),
                                         .MsgNaoCad =
                                             e.ChaveInteira ? QStringLiteral("nada: %d") : QStringLiteral("nada: %s"),
                                         .RestringirSetor = true};
            const QString erro = mensagemDe([&] { GetEvento().Executar(e, *ds, e.Argumentos, chamada); });
            // Only a database error counts as a failure. A refusal for want of a matching row is a
            // good outcome here, since it means the statement ran.
            EXPECT_FALSE(erro.startsWith(QStringLiteral("<sql>")))
                << e.Nome.toStdString() << ": " << erro.toStdString();
        }
    }

    // The members that pass their own conditions, each refusing a code it cannot find.
    auto ds = registro({{"Id", ftString},
                        {"Codigo", ftString},
                        {"Nome", ftString},
                        {"Extra", ftString},
                        {"Extra2", ftString},
                        {"Extra3", ftString}});
    const QString id = QStringLiteral("Id"), cod = QStringLiteral("Codigo"), nome = QStringLiteral("Nome"),
                  x = QStringLiteral("Extra"), x2 = QStringLiteral("Extra2"), x3 = QStringLiteral("Extra3");
    TEvento& ev = GetEvento();
    // The messages also pin how each text is normalised: 77 becomes 0077 for a section, 8 becomes
    // 00008 for a company, xx becomes XX for a state, while the employee's 43 stays as typed. Some
    // keys do exist and are refused by the member's own condition: person 20 lacks the supplier
    // flag, section 12 exists but no line is set up for it, and region 1 belongs to country 1, not
    // 2. The line code with a quote and a backslash must end in the ordinary refusal, not in a
    // database error.
    const struct {
        const char* quem;
        std::function<void()> chamar;
        const char* mensagem;
    } membros[] = {
        {"SeccionamentoEstoqueSetText", [&] { ev.SeccionamentoEstoqueSetText(*ds, id, cod, nome, "77", true); },
         "Seccionamento não cadastrado ou indisponível: 0077"},
        {"SeccionamentoAdmSetText", [&] { ev.SeccionamentoAdmSetText(*ds, id, cod, nome, "77", true); },
         "Seccionamento não cadastrado ou não é administrativo: 0077"},
        {"SeccionamentoDepSetText", [&] { ev.SeccionamentoDepSetText(*ds, id, cod, nome, "77", true); },
         "Seccionamento não cadastrado ou não é depósito: 0077"},
        {"SeccionamentoAgenciaSetText", [&] { ev.SeccionamentoAgenciaSetText(*ds, id, cod, nome, "77", true); },
         "Agência não cadastrada ou indisponível: 0077"},
        {"SeccionamentoLinhaSetText(Id)", [&] { ev.SeccionamentoLinhaSetText(*ds, id, cod, nome, "12", 5); },
         "Seccionamento não cadastrado ou indisponível: 0012"},
        {"SeccionamentoLinhaSetText(Codigo)",
         [&] { ev.SeccionamentoLinhaSetText(*ds, id, cod, nome, "12", QStringLiteral("0'1\\")); },
         "Seccionamento não cadastrado ou indisponível: 0012"},
        {"RegiaoSetText", [&] { ev.RegiaoSetText(*ds, id, nome, "99"); }, "Região não cadastrada ou indisponível: 99"},
        {"PaisRegiaoSetText", [&] { ev.PaisRegiaoSetText(*ds, id, nome, "1", 2); },
         "Região não cadastrada ou indisponível: 1"},
        {"UFSetText", [&] { ev.UFSetText(*ds, id, cod, nome, x, "xx"); },
         "Unidade federativa não cadastrada ou indisponível: XX"},
        {"FornecedorSetText", [&] { ev.FornecedorSetText(*ds, id, nome, "20"); },
         "Fornecedor não cadastrado ou indisponível: 20"},
        {"EmpresaSetText", [&] { ev.EmpresaSetText(*ds, id, cod, nome, "8"); },
         "Empresa não cadastrada ou indisponível: 00008"},
        {"EmpresaSetText(PessoaEmpresa_Id)", [&] { ev.EmpresaSetText(*ds, id, x, cod, nome, x2, "8"); },
         "Empresa não cadastrada ou indisponível: 00008"},
        {"EmpresaSetTextIntermediacao", [&] { ev.EmpresaSetTextIntermediacao(*ds, id, cod, nome, x2, x3, "8"); },
         "Empresa não cadastrada ou indisponível: 00008"},
        {"FuncionarioSetText", [&] { ev.FuncionarioSetText(*ds, id, cod, nome, x, x2, "43", "1 = 1"); },
         "Funcionário não cadastrado ou indisponível: 43"},
        {"FavorecidoSetText", [&] { ev.FavorecidoSetText(*ds, cod, nome, "3"); },
         "Favorecido não cadastrado ou indisponível: 00003"},
    };
    // One record serves all the members. The messages hold accented letters, so the narrow
    // literals must be read as UTF-8.
    for (const auto& m : membros)
        EXPECT_EQ(mensagemDe(m.chamar), QString::fromUtf8(m.mensagem)) << m.quem;
}

TEST_F(EventoTest, SectionCodesAreNormalisedToFourDigits)
{
    // Only the digits count, then the code is cut or zero-filled to four: A-12 gives 12 and so
    // 0012, while 12345 keeps its first four digits, 1234. A text without digits is not treated as
    // empty: abc becomes 0000, which finds section 14.
    const struct {
        const char* digitado;
        const char* codigo;
        int id;
        const char* nome;
        const char* uf;
        const char* pais;
    } casos[] = {
        {"12", "0012", 12, "Agência Porto Velho", "RO", "Brasil"},
        {"A-12", "0012", 12, "Agência Porto Velho", "RO", "Brasil"},
        {"12345", "1234", 13, "Garagem São Paulo", "SP", "Brasil"},
        {"abc", "0000", 14, "Secção sem código", "RO", "Paraguai"},
    };
    // Sections 13 and 14 lie outside the user's own, and the calls below ask for the restriction.
    // Without this right those two cases would be refused before their codes could be checked.
    naoRestringir(true);
    for (const auto& c : casos) {
        // A new record for each case, so a value left by the case before cannot satisfy a check.
        auto ds = secao();
        secaoSetText(*ds, QString::fromLatin1(c.digitado), true);
        EXPECT_EQ(valor(*ds, "Id"), c.id) << c.digitado;
        EXPECT_EQ(texto(*ds, "Codigo"), QString::fromLatin1(c.codigo)) << c.digitado;
        EXPECT_EQ(texto(*ds, "Nome"), QString::fromUtf8(c.nome)) << c.digitado;
        EXPECT_EQ(texto(*ds, "UF"), QString::fromLatin1(c.uf)) << c.digitado;
        EXPECT_EQ(texto(*ds, "Pais"), QString::fromLatin1(c.pais)) << c.digitado;
    }

    // Not found: the message with the normalised code, and nothing written.
    auto ds = secao();
    // A known value is put in first, so that an unwanted write or clearing by the refused look-up
    // would show.
    ds->FieldByName(QStringLiteral("Nome")).setAsString(QStringLiteral("antes"));
    EXPECT_EQ(mensagemDe([&] { secaoSetText(*ds, QStringLiteral("99"), false); }),
              QStringLiteral("Seccionamento não cadastrado ou indisponível: 0099"));
    EXPECT_EQ(texto(*ds, "Nome"), QStringLiteral("antes"));
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("Id")).IsNull());

    // The empty text clears every named field; an empty name is left alone.
    secaoSetText(*ds, QStringLiteral("12"), false);
    // The shorter overload names only Id and Nome, with an empty name in the place of the code. UF
    // is not named at all, so it keeps the value from the look-up of section 12 just above, as
    // does Codigo.
    GetEvento().SeccionamentoSetText(*ds, QStringLiteral("Id"), QString(), QStringLiteral("Nome"), QString(), false);
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("Id")).IsNull());
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("Nome")).IsNull());
    EXPECT_EQ(texto(*ds, "Codigo"), QStringLiteral("0012"));
    EXPECT_EQ(texto(*ds, "UF"), QStringLiteral("RO"));

    // The administrative look-up refuses a section that is not administrative.
    EXPECT_EQ(mensagemDe([&] {
                  GetEvento().SeccionamentoAdmSetText(*ds, QStringLiteral("Id"), QStringLiteral("Codigo"),
                                                      QStringLiteral("Nome"), QStringLiteral("12"), false);
              }),
              QStringLiteral("Seccionamento não cadastrado ou não é administrativo: 0012"));
    // Typed as 1, the code becomes 0001 and finds Matriz, the only section inserted with
    // Administrativo set to 1.
    GetEvento().SeccionamentoAdmSetText(*ds, QStringLiteral("Id"), QStringLiteral("Codigo"), QStringLiteral("Nome"),
                                        QStringLiteral("1"), false);
    EXPECT_EQ(texto(*ds, "Nome"), QStringLiteral("Matriz"));
}

TEST_F(EventoTest, TheSectorRestrictionRefusesSectionsOutsideTheUsersOwn)
{
    const QString msg = QStringLiteral("Seccionamento não cadastrado ou indisponível: 1234");
    auto ds = secao();
    // The session's section and the user's own are accepted, another is not.
    secaoSetText(*ds, QStringLiteral("1"), true);
    // Section 1 is accepted although UsuarioSeccionamento lists only section 12 for user 7; it
    // comes from the session.
    EXPECT_EQ(valor(*ds, "Id"), 1);
    secaoSetText(*ds, QStringLiteral("12"), true);
    EXPECT_EQ(valor(*ds, "Id"), 12);
    EXPECT_EQ(mensagemDe([&] { secaoSetText(*ds, QStringLiteral("1234"), true); }), msg);
    // The refused look-up leaves the section found before it in the record.
    EXPECT_EQ(valor(*ds, "Id"), 12);
    // A caller's OR cannot widen the restriction.
    EXPECT_EQ(mensagemDe([&] {
                  // AND binds tighter than OR in SQL, so if this condition were joined without
                  // brackets, its 1 = 1 would make the whole test true and let section 1234
                  // through. The refusal shows that it is kept together as one condition.
                  secaoSetText(*ds, QStringLiteral("1234"), true, QStringLiteral("Seccionamento.Id = 1 OR 1 = 1"));
              }),
              msg);
    // Not restricted by the caller, or by the right.
    secaoSetText(*ds, QStringLiteral("1234"), false);
    EXPECT_EQ(valor(*ds, "Id"), 13);
    naoRestringir(true);
    // Going back to section 12 first makes the last check meaningful: Id already held 13 from the
    // unrestricted look-up above, so without this step the value would prove nothing.
    secaoSetText(*ds, QStringLiteral("12"), true);
    secaoSetText(*ds, QStringLiteral("1234"), true);
    EXPECT_EQ(valor(*ds, "Id"), 13);
}

TEST_F(EventoTest, TwoStatesOfOneAbbreviationOpenTheChoice)
{
    auto ds = registro({{"Id", ftInteger}, {"Sigla", ftString}, {"Nome", ftString}, {"Pais", ftString}});
    const auto uf = [&](const QString& sigla) {
        GetEvento().UFSetText(*ds, QStringLiteral("Id"), QStringLiteral("Sigla"), QStringLiteral("Nome"),
                              QStringLiteral("Pais"), sigla);
    };
    // One state: no choice; the abbreviation upper-cased.
    uf(QStringLiteral("sp"));
    // SP exists once in the inserted states, so the look-up returns without a dialog; no modal
    // handler is set up at this point.
    EXPECT_EQ(valor(*ds, "Id"), 3);
    EXPECT_EQ(texto(*ds, "Sigla"), QStringLiteral("SP"));

    // Two: the choice lists name and country; the row picked is written.
    QString caption, mensagem;
    // These locals are filled by the handler through references and checked only after the look-up
    // returns. Had the handler not met the expected dialog, the caption would still be empty and
    // the checks below would fail.
    bool idOculto = false;
    // The handler has to be registered before the look-up, because the look-up does not return
    // until its modal dialog is closed.
    whenModal([&](QWidget* w) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        if (auto* dlg = qobject_cast<TFMsgDadosDlg*>(w)) {
            caption = dlg->windowTitle();
            mensagem = dlg->Msg();
            DataSet* rows = dlg->DataSource->DataSet();
            idOculto = !rows->FieldByName(QStringLiteral("Id")).Visible();
            EXPECT_EQ(rows->FieldByName(QStringLiteral("Pais")).DisplayLabel(), QStringLiteral("País"));
            // Moves the dialog's dataset to state 2 before OK is clicked, since the current row is
            // the one taken. Both states are RO, so only the key tells them apart.
            rows->Locate(QStringLiteral("Id"), 2);
            dlg->btnOk->click();
        }
        // Lets the closing started by the click take its course, then closes the dialog if it is
        // still up, so a button that failed to work does not leave the test waiting in the modal
        // loop.
        processarPendentes();
        closeIfOpen(*qobject_cast<QDialog*>(w));
    });
    uf(QStringLiteral("ro"));
    EXPECT_EQ(caption, QStringLiteral("Unidade federativa"));
    EXPECT_EQ(mensagem, QStringLiteral("Escolha a unidade federativa e confirme."));
    EXPECT_TRUE(idOculto);
    EXPECT_EQ(valor(*ds, "Id"), 2);
    EXPECT_EQ(texto(*ds, "Nome"), QStringLiteral("Região Oriental"));
    EXPECT_EQ(texto(*ds, "Pais"), QStringLiteral("Paraguai"));

    // Cancel: the silent abort, every field as it was.
    uf(QStringLiteral("sp"));
    // The look-up of sp just before puts state 3 in the record. The checks after the cancel can
    // then tell an untouched record from one that received either of the RO rows.
    whenModal([](QWidget* w) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        if (auto* dlg = qobject_cast<TFMsgDadosDlg*>(w))
            dlg->btnCancelar->click();
        processarPendentes();
        closeIfOpen(*qobject_cast<QDialog*>(w));
    });
    // The abort carries no message for the user, so mensagemDe reports it by its own mark,
    // distinct from both a refusal and a normal return.
    EXPECT_EQ(mensagemDe([&] { uf(QStringLiteral("RO")); }), QStringLiteral("<abort>"));
    EXPECT_EQ(valor(*ds, "Id"), 3);
    EXPECT_EQ(texto(*ds, "Sigla"), QStringLiteral("SP"));
    EXPECT_EQ(texto(*ds, "Nome"), QStringLiteral("São Paulo"));
}

TEST_F(EventoTest, CompaniesAndEmployeesByTheirCodes)
{
    TEvento& ev = GetEvento();
    auto ds = registro({{"Id", ftInteger},
                        {"Codigo", ftString},
                        {"Nome", ftString},
                        {"NomeUsual", ftString},
                        {"Percentual", ftCurrency},
                        {"CPF", ftString},
                        {"CNPJ", ftString},
                        {"PessoaEmpresa_Id", ftInteger}});
    // The company's own row into its field, the other fields each into theirs, none into a name left empty.
    ev.EmpresaSetText(*ds, QString(), QStringLiteral("PessoaEmpresa_Id"), QStringLiteral("Codigo"), QString(),
                      QStringLiteral("NomeUsual"), QStringLiteral("7"));
    // The key was assigned by the database on insert, so it is read back. The fixture inserts a
    // single PessoaEmpresa row, which makes the unfiltered query unambiguous.
    EXPECT_EQ(valor(*ds, "PessoaEmpresa_Id"), dm.ZMisc.AsInteger(QStringLiteral("SELECT Id FROM PessoaEmpresa")));
    EXPECT_EQ(texto(*ds, "Codigo"), QStringLiteral("00007"));
    EXPECT_EQ(texto(*ds, "NomeUsual"), QStringLiteral("Viação X"));
    // The name for the person's key was left empty in this call, so Id must not have received 20.
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("Id")).IsNull());
    // A company code zero-filled to 5; the intermediation percentage as money.
    ev.EmpresaSetTextIntermediacao(*ds, QStringLiteral("Id"), QStringLiteral("Codigo"), QStringLiteral("Nome"),
                                   QStringLiteral("NomeUsual"), QStringLiteral("Percentual"), QStringLiteral("7"));
    // Here the Id field is named, and it receives the person's key, 20, not the key of the
    // PessoaEmpresa row.
    EXPECT_EQ(valor(*ds, "Id"), 20);
    EXPECT_EQ(texto(*ds, "Codigo"), QStringLiteral("00007"));
    EXPECT_EQ(texto(*ds, "NomeUsual"), QStringLiteral("Viação X"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Percentual")).AsCurrency(), Currency::fromDouble(2.5));
    // Without digits the fields are cleared; an empty optional name is left alone.
    ev.EmpresaSetText(*ds, QString(), QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("abc"));
    // A company code without digits counts as empty and clears the fields, unlike a section code,
    // where abc becomes 0000 and is looked up. Id keeps 20 because its name was passed empty.
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("Codigo")).IsNull());
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("Nome")).IsNull());
    EXPECT_EQ(valor(*ds, "Id"), 20);

    // The employee's code is looked up as typed (digits only, no zeros added).
    ev.FuncionarioSetText(*ds, QStringLiteral("Id"), QStringLiteral("Codigo"), QStringLiteral("Nome"), QString(),
                          QStringLiteral("CPF"), QStringLiteral("0042"), QString());
    EXPECT_EQ(valor(*ds, "Id"), 15);
    EXPECT_EQ(texto(*ds, "CPF"), QStringLiteral("123.456.789-09"));
    // The stored code is 0042, so 42 must be refused; padding it here would hide a code typed
    // wrongly.
    EXPECT_EQ(mensagemDe([&] {
                  ev.FuncionarioSetText(*ds, QStringLiteral("Id"), QStringLiteral("Codigo"), QString(), QString(),
                                        QStringLiteral("42"), QString());
              }),
              QStringLiteral("Funcionário não cadastrado ou indisponível: 42"));
    // The legacy terminal code is zero-filled to 6.
    ev.FuncionarioZvdSetText(*ds, QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral(" 42 "), QString());
    // The blanks around 42 are dropped before the zeros are added, giving 000042, which is the
    // CodigoZVD value and not the employee's 0042. The name written is the usual one, Ana, not Ana
    // Souza.
    EXPECT_EQ(texto(*ds, "Codigo"), QStringLiteral("000042"));
    EXPECT_EQ(texto(*ds, "Nome"), QStringLiteral("Ana"));

    // A legal person's CNPJ in its pattern.
    ev.PessoaJuridicaSetText(*ds, QStringLiteral("Id"), QStringLiteral("NomeUsual"), QStringLiteral("CNPJ"),
                             QStringLiteral("20"), QString(), QStringLiteral("Empresa não encontrada: %d"));
    // The row stores fourteen bare digits, 12345678000195, and the look-up inserts the dots, the
    // slash and the dash as it writes the field. The CPF above was inserted already punctuated.
    EXPECT_EQ(texto(*ds, "CNPJ"), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(mensagemDe([&] {
                  ev.PessoaJuridicaSetText(*ds, QStringLiteral("Id"), QStringLiteral("NomeUsual"),
                                           QStringLiteral("CNPJ"), QStringLiteral("21"), QString(),
                                           QStringLiteral("Empresa não encontrada: %d"));
              }),
              QStringLiteral("Empresa não encontrada: 21"));
}

TEST_F(EventoTest, IntegerKeysAndTheGenericLookUp)
{
    TEvento& ev = GetEvento();
    auto ds = registro({{"Id", ftInteger}, {"Nome", ftString}});
    // Trimmed before the conversion where the test is "blank", not otherwise.
    ev.PessoaSetText(*ds, QStringLiteral("Id"), QStringLiteral("Nome"), QStringLiteral("15 "), QString(),
                     QStringLiteral("Pessoa %d?"));
    EXPECT_EQ(valor(*ds, "Id"), 15);
    EXPECT_EQ(texto(*ds, "Nome"), QStringLiteral("Ana Souza"));
    // The blank after the digit stays in the text and the conversion rejects it, though locality 1
    // exists. The person look-up above accepts 15 with the same trailing blank, so the two kinds
    // of entry must not be merged.
    EXPECT_THROW(ev.LocalidadeSetText(*ds, QStringLiteral("Id"), QStringLiteral("Nome"), QStringLiteral("1 ")),
                 EConvertError);
    // A caller's condition: the supplier flag.
    EXPECT_EQ(mensagemDe([&] {
                  // Person 20 exists, so the refusal can only come from the supplier condition, as
                  // eFornecedor is 0 in that row.
                  ev.FornecedorSetText(*ds, QStringLiteral("Id"), QStringLiteral("Nome"), QStringLiteral("20"));
              }),
              QStringLiteral("Fornecedor não cadastrado ou indisponível: 20"));
    ev.LocalidadeSetText(*ds, QStringLiteral("Id"), QStringLiteral("Nome"), QStringLiteral("3"));
    EXPECT_EQ(texto(*ds, "Nome"), QStringLiteral("Ciudad del Este"));
    EXPECT_EQ(mensagemDe([&] {
                  ev.LocalidadeSetText(*ds, QStringLiteral("Id"), QStringLiteral("Nome"), QStringLiteral("9"));
              }),
              QStringLiteral("Localidade não cadastrada ou indisponivel: 9"));

    // The generic look-up: an empty description counts as missing; the country's regions only.
    ev.RegiaoSetText(*ds, QStringLiteral("Id"), QStringLiteral("Nome"), QStringLiteral("1"));
    EXPECT_EQ(texto(*ds, "Nome"), QStringLiteral("Norte"));
    EXPECT_EQ(
        mensagemDe([&] { ev.RegiaoSetText(*ds, QStringLiteral("Id"), QStringLiteral("Nome"), QStringLiteral("3")); }),
        QStringLiteral("Região não cadastrada ou indisponível: 3"));
    // Region 3 was refused for its empty name, and Id still holds 1 from the look-up before: the
    // key is not written ahead of the check on the description.
    EXPECT_EQ(valor(*ds, "Id"), 1);
    // The last argument is the country. Region 2 is tied to country 2 and found; region 1 is tied
    // to country 1, so the same country refuses it below.
    ev.PaisRegiaoSetText(*ds, QStringLiteral("Id"), QStringLiteral("Nome"), QStringLiteral("2"), 2);
    EXPECT_EQ(texto(*ds, "Nome"), QStringLiteral("Oriental"));
    EXPECT_EQ(mensagemDe([&] {
                  ev.PaisRegiaoSetText(*ds, QStringLiteral("Id"), QStringLiteral("Nome"), QStringLiteral("1"), 2);
              }),
              QStringLiteral("Região não cadastrada ou indisponível: 1"));
    ev.RegiaoSetText(*ds, QStringLiteral("Id"), QStringLiteral("Nome"), QString());
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("Id")).IsNull());
    // A text that is not a number raises a conversion error, not the message for a region that is
    // missing.
    EXPECT_THROW(ev.RegiaoSetText(*ds, QStringLiteral("Id"), QStringLiteral("Nome"), QStringLiteral("x")),
                 EConvertError);
}

TEST_F(EventoTest, TypedQuotesAndMissingFieldNames)
{
    TEvento& ev = GetEvento();
    auto ds = registro({{"Id", ftInteger}, {"Nome", ftString}, {"Sigla", ftString}});
    // A typed text is a bound value: a quote finds nothing.
    EXPECT_EQ(mensagemDe([&] {
                  // The typed text must come back whole in the message, quotes included, and must
                  // match no client. Pasted into the statement, its OR would be true for every
                  // row.
                  ev.ClienteSetText(*ds, QStringLiteral("Id"), QStringLiteral("Nome"), QStringLiteral("x' OR '1'='1"),
                                    QString(), QStringLiteral("Cliente não cadastrado: %s"));
              }),
              QStringLiteral("Cliente não cadastrado: x' OR '1'='1"));
    EXPECT_EQ(mensagemDe([&] {
                  // The blank at the end of the typed text is missing from the expected message,
                  // because this look-up trims the text before using it. The backslash before the
                  // quote covers escaping by backslash, which doubling the quote alone would not
                  // handle.
                  ev.PaisSetText(*ds, QStringLiteral("Id"), QStringLiteral("Sigla"), QStringLiteral("Nome"),
                                 QStringLiteral("B\\' OR 1=1 -- "));
              }),
              QStringLiteral("País não cadastrado ou indisponível: B\\' OR 1=1 --"));
    ev.ClienteSetText(*ds, QStringLiteral("Id"), QStringLiteral("Nome"), QStringLiteral("15"), QString(),
                      QStringLiteral("Cliente não cadastrado: %s"));
    // A plain number goes through the same text argument and finds person 15, so the refusal above
    // is due to the text and not to the look-up itself.
    EXPECT_EQ(texto(*ds, "Nome"), QStringLiteral("Ana Souza"));

    // A required field name that the dataset lacks: the fields before it keep their new values.
    EXPECT_THROW(ev.PaisSetText(*ds, QStringLiteral("Id"), QStringLiteral("Sigla"), QString(), QStringLiteral(" BR ")),
                 EDatabaseError);
    // The fields are written one by one in the order of the arguments and nothing is undone on an
    // error: the key and the abbreviation are already in the record when the third name fails. A
    // caller that catches this error holds a half-filled record.
    EXPECT_EQ(valor(*ds, "Id"), 1);
    EXPECT_EQ(texto(*ds, "Sigla"), QStringLiteral("BR"));
}

TEST_F(EventoTest, OneInstance)
{
    TEvento* antes = &GetEvento();
    // The constructor itself refuses a second object while the shared one exists, which is why the
    // tests go through GetEvento instead of declaring their own.
    EXPECT_EQ(mensagemDe([] { TEvento outro; }), QStringLiteral("O objeto Evento já foi criado."));
    // The failed attempt must leave the first instance in place, since the other tests reach it
    // through the same function.
    EXPECT_EQ(&GetEvento(), antes);
}
