/*
 * Gives database-backed form tests a fixed starting point and a way to answer modal boxes. Before
 * each test the fixture resets the test database, inserts rows with fixed ids, then points the
 * session and the global user control at the inserted user. After the test the forms are released
 * first and the user control is withdrawn last, while the data module stays until the whole suite
 * ends. The answering helpers only arm a handler, so they must be called before the action that
 * opens the box: that action does not return while the box is up.
 */
#pragma once

// What the route and line tests share: the data module on the test server, a logged-in user with a
// known password, and a small network laid anew before each test: a company, three authorities
// (federal, "AGEMS" and a state one), vehicle and floor types, two fare validities, add-on kinds,
// six sections, route A (9401 to 9404, 0 to 30 km) and route B (9404 to 9406), and line 94001 whose
// two stretches run A from 9401 to 9404 and then B from 9404 to 9406, besides the state line 94002.

#include "DataModule.h"
#include "Exception.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyQuery.h"
#include "KySenhas.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "KyUserControl.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace linhas {

inline TDM& Dm()
{
    return kyforms::DmDeTeste();
}

inline SqlConnection& C()
{
    return Dm().Connection;
}

using kyforms::Contar;
using kyforms::Direito;
using kyforms::Lista;
using kyforms::Texto;

// Tests type this in plain and SetUp stores its hash in Usuarios.SenhaHash, so both sides change
// together when the value changes here.
inline const QString kSenha = QStringLiteral("Linha1234");
// These constants are row ids, not the codes a user sees: line id 9401 carries the code 94001, and
// id 9402 the code 94002.
constexpr int kLinha = 9401;
constexpr int kLinhaEstadual = 9402;
constexpr int kPoder = 9401;
constexpr int kRotaA = 9401;
constexpr int kRotaB = 9402;

using kyforms::Erro;
using kyforms::LiberarForms;
using kyforms::Mensagens;
using kyforms::Processar;

// Answers the input box about to come up with the text (OK), or cancels it.
inline void ResponderEntrada(const QString& texto, bool ok = true, QStringList* titulos = nullptr)
{
    // The text is captured by copy because the handler runs later, when the caller's string may be
    // gone; titulos is kept as a bare pointer, so that list must still exist when the box comes
    // up.
    whenModal([texto, ok, titulos](QWidget* w) {
        if (titulos)
            *titulos << w->windowTitle();
        if (auto* e = w->findChild<QLineEdit*>())
            e->setText(texto);
        if (auto* b = w->findChild<QPushButton*>(ok ? QStringLiteral("BtnOk") : QStringLiteral("BtnCancel")))
            b->click();
        // A box left open would hold the caller in its modal loop, so the dialog is handed to
        // closeIfOpen even after a button was clicked.
        if (auto* d = qobject_cast<QDialog*>(w))
            closeIfOpen(*d);
    });
}

// Answers the input boxes about to come up one after the other, with OK (a box answered is hidden at
// once, so the next one is the next modal window shown).
inline void ResponderEntradas(QStringList textos, QStringList* titulos)
{
    // Ends the chain: once the last text is used no further handler is armed, and an empty list
    // arms none at all.
    if (textos.isEmpty())
        return;
    // The handler is mutable because it takes the first text off its own copy of the list; the
    // caller's list stays whole.
    whenModal([textos, titulos](QWidget* w) mutable {
        if (titulos)
            *titulos << w->windowTitle();
        const QString texto = textos.takeFirst();
        if (auto* e = w->findChild<QLineEdit*>())
            e->setText(texto);
        if (auto* b = w->findChild<QPushButton*>(QStringLiteral("BtnOk")))
            b->click();
        // Armed for the next box only after this one was answered, with the texts that remain: {a,
        // b} answers a here and passes {b} on.
        ResponderEntradas(textos, titulos);
    });
}

class Rede : public ::testing::Test {
protected:
    // Runs once after the last test of the suite, so the tests of a suite share one data module
    // instead of each building its own.
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override
    {
        Dm();
        // The inserts below use fixed ids, so rows left by the test before would clash with them;
        // the reset has to come first.
        KyTestDb::instance().reset();
        // Parents are inserted before the rows that point at them: country and region before their
        // pairing, then state, town, section, route stop, line and stretch. Validities 9401 and
        // 9402 belong to authority 9401, while 9403 belongs to AGEMS, which lets a test offer a
        // date that exists but is another authority's.
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
                           " (9401, 'Juridica', 'VIACAO TESTE LTDA', 'VIACAO TESTE', 1)"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Id, Pessoa_Id, Codigo) VALUES (9401, 9401, '09401')"),
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9401, 'ZZ PAIS', 'ZP')"),
            QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (9401, 'ZZ REGIAO')"),
            QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (9401, 9401, 9401)"),
            QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id, ICMSSaida) VALUES"
                           " (9401, 'TZ', 'ESTADO TESTE', 9401, 9401, 12)"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9401, 'ZZ CIDADE', 9401)"),
            QStringLiteral("INSERT INTO PoderConcedente (Id, Descricao, UF_Id) VALUES (9401, 'FEDERAL TESTE', NULL),"
                           " (9402, 'AGEMS', 9401), (9403, 'ESTADUAL TESTE', 9401)"),
            QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa) VALUES"
                           " (9401, 'ZC', 'CONVENCIONAL TESTE'), (9402, 'ZL', 'LEITO TESTE')"),
            QStringLiteral("INSERT INTO VeiculoPoderConcedente (Id, PoderConcedente_Id, TipoVeiculo_Id) VALUES"
                           " (9401, 9401, 9401), (9402, 9401, 9402)"),
            QStringLiteral("INSERT INTO TipoPiso (Id, Descricao) VALUES (9401, 'ASFALTO'), (9402, 'TERRA')"),
            QStringLiteral("INSERT INTO PisoPoderConcedente (Id, PoderConcedente_Id, TipoPiso_Id) VALUES"
                           " (9401, 9401, 9401), (9402, 9401, 9402)"),
            QStringLiteral("INSERT INTO VigenciaTarifa (Id, PoderConcedente_Id, VigenciaTarifaData) VALUES"
                           " (9401, 9401, '2026-01-01'), (9402, 9401, '2026-06-01'), (9403, 9402, '2026-03-01')"),
            QStringLiteral("INSERT INTO TipoAdicionalTarifa (Id, Descricao, Seguro) VALUES (9401, 'TAXA TESTE', 0),"
                           " (9402, 'SEGURO TESTE', 1), (9403, 'LANCHE TESTE', 0)"),
            QStringLiteral(
                "INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id) VALUES (9401, '9401', 'ZZ UM', 9401),"
                " (9402, '9402', 'ZZ DOIS', 9401), (9403, '9403', 'ZZ TRES', 9401),"
                " (9404, '9404', 'ZZ QUATRO', 9401), (9405, '9405', 'ZZ CINCO', 9401),"
                " (9406, '9406', 'ZZ SEIS', 9401)"),
            QStringLiteral("INSERT INTO Rota (Id, Descricao, Tipo) VALUES (9401, 'ZZ ROTA A', 'Rodoviário'),"
                           " (9402, 'ZZ ROTA B', 'Rodoviário')"),
            QStringLiteral(
                "INSERT INTO ComplementoRota (Id, Rota_Id, Seccionamento_Id, KmPercurso, TempoPercurso) VALUES"
                " (9411, 9401, 9401, 0, 0), (9412, 9401, 9402, 10, 10), (9413, 9401, 9403, 20, 20),"
                " (9414, 9401, 9404, 30, 30), (9421, 9402, 9404, 0, 0), (9422, 9402, 9405, 15, 12),"
                " (9423, 9402, 9406, 25, 20)"),
            QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id,"
                           " Tipo, PoderConcedente_Id, Situacao, Sentido, AproveitamentoSimultaneo) VALUES"
                           " (9401, '94001', 9401, 9401, 9406, 'Rodoviário', 9401, 'Normal', 'Norte', 'Nenhum'),"
                           " (9402, '94002', 9401, 9402, 9403, 'Rodoviário', 9403, 'Normal', 'Sul', 'Nenhum')"),
            QStringLiteral(
                "INSERT INTO ItinerarioLinhaRota (Id, Linha_Id, Rota_Id, ComplementoRotaInicial_Id,"
                " ComplementoRotaFinal_Id) VALUES (9401, 9401, 9401, 9411, 9414), (9402, 9401, 9402, 9421, 9423)"),
            QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo, SenhaHash) VALUES (9401, 'ZZ Linhas',"
                           " 'ZZLINHA', 'U', '")
                + GerarHashSenha(kSenha) + QStringLiteral("')"),
        });
        // The id 9401 and the login ZZLINHA must agree in the Usuarios row, in the session and in
        // CurrentUser below, since they stand for one logged-in user.
        GetSession().SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ZZLINHA"));
        GetSession().SetAsInteger(QStringLiteral("Usuario_Id"), 9401);
        GetSession().SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("9401"));
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &Dm().Connection;
        controle.CurrentUser =
            TUserDef{9401, 0, QStringLiteral("ZZ Linhas"), QStringLiteral("ZZLINHA"), QString(), false};
        // Only the address is handed over, so the fixture member must stay alive for as long as it
        // is registered.
        SetUserControl(&controle);
        // Rights are granted by default; a test about a missing right withdraws it again before it
        // opens the form.
        for (const char* a : {"actPermitirAlterarPrefixo", "actPermitirAlterarQtdPoltrona", "actPermitirAlterarQtdEixo",
                              "actPermiteExcluirTarifaManualItinerarioLinha"})
            Direito(a, true);
    }

    void TearDown() override
    {
        // Forms are released while the user control is still registered, and the pointer is
        // cleared before the member it points at dies with the fixture.
        LiberarForms();
        SetUserControl(nullptr);
    }

    // An itinerary of the line between two sections at that place; its id.
    static int Itinerario(int secInicial, int secFinal, int posicao, int linha = kLinha)
    {
        KyExecSQL(
            C(),
            QStringLiteral("INSERT INTO ItinerarioLinha (Linha_Id, SeccionamentoInicial_Id, SeccionamentoFinal_Id,"
                           " Position) VALUES (:L, :I, :F, :P)"),
            {{"L", linha}, {"I", secInicial}, {"F", secFinal}, {"P", posicao}});
        // Read from the same connection straight after the insert, because another insert on it
        // would replace the value.
        return int(C().LastInsertId());
    }

    TKyUserControl controle;
};

} // namespace linhas
