/*
 * Two stacked fixtures fill the database with people and then wire a dataset's document fields to
 * the verification rules. A test types through digitar, the field's OnSetText handler passes the
 * text to verificacao, and the outcome is read back as joined text by cliente, cadastrado and
 * digitado, with foco holding the collector rule's last answer. When a rule asks for a person to
 * be registered, the callback logs the request in cadastros, and confirmarCadastro decides whether
 * the person is created. Each SetUp runs its base's first, so the people are stored before the
 * dataset is set up.
 */
#pragma once

// What the voucher checks' and dialogs' tests share: the network of the sale engines' tests
// (agencies 0001 to 0004, company 00001) with the people the client and collector rules read, the
// elderly ages of 60, the voucher tables emptied, and a master dataset with the voucher screen's
// client and collector fields wired to the rules as the screen wires them.

#include "../../engines/tests/engines_support.h"

#include "KyDBClient.h"
#include "KyFormTest.h"
#include "KyMessageBox.h"
#include "VerificacaoAlp.h"

#include <memory>

namespace alpDialogos {

// Valid documents: registered, then nobody's.
inline const QString SCpfJose = QStringLiteral("123.456.789-09"); // man, born 1950
inline const QString SCnpjEmpresa = QStringLiteral("11.222.333/0001-81");
inline const QString SCpfAna = QStringLiteral("987.654.321-00");   // woman, listings by the test
inline const QString SCpfPedro = QStringLiteral("111.444.777-35"); // man, a day short of 60
inline const QString SCpfMaria = QStringLiteral("529.982.247-25"); // woman, 60 today
inline const QString SCpfLivre = QStringLiteral("390.533.447-05");
inline const QString SCnpjLivre = QStringLiteral("45.678.901/0001-75");
inline const QString SCpfNovo = QStringLiteral("768.495.302-83"); // registered by the tests' dialog

// Keeps the digits in their order and drops everything else: "123.456.789-09" becomes
// "12345678909", and a text without digits gives an empty string.
inline QString Digitos(const QString& Documento)
{
    QString d;
    for (QChar c : Documento)
        if (c.isDigit())
            d += c;
    return d;
}

// Adds the people to the base fixture's data. Their ids are fixed, 41 to 45, so tests can name
// them directly.
class AlpDialogosTest : public VendaTest {
protected:
    void SetUp() override
    {
        VendaTest::SetUp();
        QStringList sql;
        // The people go in before the rows that refer to them by Pessoa_Id. The birth dates of 44
        // and 45 are counted from CURRENT_DATE, which keeps one turning 60 tomorrow and the other
        // today on whatever day the tests run; fixed dates would drift past the age limit.
        sql << QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, Telefone1) VALUES"
                              " (41, 'Fisica', 'JOSÉ DA SILVA', 'JOSÉ', '(41) 3333-0001'),"
                              " (42, 'Juridica', 'EMPRESA CLIENTE LTDA', 'CLIENTE', '(41) 3333-0002'),"
                              " (43, 'Fisica', 'ANA PEREIRA', 'ANA', '(41) 3333-0003'),"
                              " (44, 'Fisica', 'PEDRO ALVES', 'PEDRO', '(41) 3333-0004'),"
                              " (45, 'Fisica', 'MARIA LIMA', 'MARIA', '(41) 3333-0005')")
            << QStringLiteral(
                   "INSERT INTO PessoaFisica (Pessoa_Id, CPF, Sexo, DataNascimento) VALUES"
                   " (41, '%1', 'Masculino', '1950-05-10'), (43, '%2', 'Feminino', '1980-01-01'),"
                   " (44, '%3', 'Masculino', DATE_ADD(DATE_SUB(CURRENT_DATE, INTERVAL 60 YEAR), INTERVAL 1 DAY)),"
                   " (45, '%4', 'Feminino', DATE_SUB(CURRENT_DATE, INTERVAL 60 YEAR))")
                   .arg(SCpfJose, SCpfAna, SCpfPedro, SCpfMaria)
            << QStringLiteral("INSERT INTO PessoaJuridica (Pessoa_Id, CNPJ) VALUES (42, '%1')").arg(SCnpjEmpresa)
            << QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('IdadeIdoso', '60'), ('IdadeIdosa', '60')");
        exec(sql);
    }
};

// A master dataset with the voucher screen's client and collector fields, in edit; the names,
// telephones and ids the screen shows read-only are read-only here too.
class AlpMestreTest : public AlpDialogosTest {
protected:
    void SetUp() override
    {
        AlpDialogosTest::SetUp();
        // The collector has two groups of fields: the registered person, whose id, name and
        // telephone cannot be edited, and the typed DoctoAlp, NomeAlp and TelefoneAlp, which can.
        mestre.Criar({{"Idoso", ftInteger},
                      {"Pessoa_CPFCNPJ_Cliente", ftString, 20, "CPF/CNPJ cliente"},
                      {"Pessoa_Id_Cliente", ftInteger, 0, nullptr, 0, coOculto},
                      {"Pessoa_Nome_Cliente", ftString, 150, "Nome", 0, coSomenteLeitura},
                      {"Pessoa_Telefone_Cliente", ftString, 20, "Telefone", 0, coSomenteLeitura},
                      {"PessoaPassageiro_CPFCNPJ", ftString, 20, "CPF/CNPJ"},
                      {"PessoaPassageiro_Id", ftInteger, 0, nullptr, 0, coOculto | coSomenteLeitura},
                      {"PessoaPassageiro_Nome", ftString, 150, "Nome", 0, coSomenteLeitura},
                      {"PessoaPassageiro_Telefone", ftString, 20, "Telefone", 0, coSomenteLeitura},
                      {"PessoaPassageiro_DoctoAlp", ftString, 20, "CPF/CNPJ"},
                      {"PessoaPassageiro_NomeAlp", ftString, 150, "Nome do Passageiro"},
                      {"PessoaPassageiro_TelefoneAlp", ftString, 20, "Telefone"}});
        mestre.FieldByName("Pessoa_CPFCNPJ_Cliente").OnSetText = [this](Field& f, const QString& t) {
            verificacao.ClienteCPFCNPJSetText(*f.dataSet(), t);
        };
        // Both document fields share one rule, which receives the field itself and so can tell
        // which of the two was typed into.
        for (const char* campo : {"PessoaPassageiro_CPFCNPJ", "PessoaPassageiro_DoctoAlp"})
            mestre.FieldByName(campo).OnSetText = [this](Field& f, const QString& t) {
                foco = verificacao.ColetorDocumentoSetText(f, t);
            };
        // Logged before the decision, so refused requests are counted too. On a refusal id is left
        // as it came; on success it is set to the new person.
        verificacao.OnCadastrarPessoa = [this](TCadastroAlp tipo, const QString& documento, int& id) {
            cadastros.push_back({tipo, documento});
            if (!confirmarCadastro)
                return false;
            // The document is stored with its punctuation, like those of the other people. The row
            // is always a natural person's, so the callback suits an eleven-digit CPF.
            exec({QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, Telefone1) VALUES (50, 'Fisica', 'NOVA PESSOA',"
                                 " '(41) 5555-6666')"),
                  QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF) VALUES (50, '%1')")
                      .arg(FormatarCPF(documento))});
            id = 50;
            return true;
        };
        // Comes after the handlers are attached, so text typed by a test always meets the rules.
        // The new record starts as not elderly.
        mestre.Append();
        mestre.FieldByName("Idoso").setAsInteger(0);
    }

    // Strips any punctuation first, so it takes either form: "76849530283" becomes
    // "768.495.302-83". The length is not checked, and a shorter text leaves its missing groups
    // empty.
    static QString FormatarCPF(const QString& digitos)
    {
        const QString d = Digitos(digitos);
        return d.mid(0, 3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char('.') + d.mid(6, 3) + QLatin1Char('-')
               + d.mid(9, 2);
    }

    QString campo(const char* nome) const { return mestre.FieldByName(nome).AsString(); }
    // The values of the fields joined by "|", an empty field as "".
    QString campos(std::initializer_list<const char*> nomes) const
    {
        // Separators stay for empty fields, so a client with nothing filled in reads as "|||" and
        // a value in the wrong field shows up by its position.
        QStringList r;
        for (const char* n : nomes)
            r << campo(n);
        return r.join(QLatin1Char('|'));
    }
    QString cliente() const
    {
        return campos(
            {"Pessoa_CPFCNPJ_Cliente", "Pessoa_Id_Cliente", "Pessoa_Nome_Cliente", "Pessoa_Telefone_Cliente"});
    }
    QString cadastrado() const
    {
        return campos(
            {"PessoaPassageiro_CPFCNPJ", "PessoaPassageiro_Id", "PessoaPassageiro_Nome", "PessoaPassageiro_Telefone"});
    }
    QString digitado() const
    {
        return campos({"PessoaPassageiro_DoctoAlp", "PessoaPassageiro_NomeAlp", "PessoaPassageiro_TelefoneAlp"});
    }
    // Goes through setText, the path the OnSetText handlers are attached to.
    void digitar(const char* nome, const QString& texto) { mestre.FieldByName(nome).setText(texto); }

    TKyClientDataSet mestre;
    TVerificacaoAlp verificacao;
    // Overwritten by each document typed for the collector; until then it stays at Manter.
    TFocoColetor foco = TFocoColetor::Manter;
    // Set to false by a test to play the user who gives up the registration.
    bool confirmarCadastro = true;
    std::vector<std::pair<TCadastroAlp, QString>> cadastros;
};

} // namespace alpDialogos
