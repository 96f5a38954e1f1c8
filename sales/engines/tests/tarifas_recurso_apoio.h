#pragma once

// What the fare-class and resource tests share: a user whose password the re-check dialog
// accepts, logged in for the test, the answer to that dialog, and a small network: four bus
// stations of one town and two lines of one company between them.

#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KySenhas.h"
#include "KyStdCtrls.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "KyUserControl.h"
#include "uConfSenhaDlg.h"

#include <gtest/gtest.h>

namespace tarifasApoio {

constexpr int kUsuario = 9670;
const QString kSenha = QStringLiteral("Tarifa123");
// Lines 09661 (ZZ ORIGEM x ZZ DESTINO) and 09662 (ZZ DESTINO x ZZ MEIO); sections 9661 to 9664.
constexpr int kLinhaA = 9661;
constexpr int kLinhaB = 9662;
constexpr int kSecaoA = 9661;
constexpr int kSecaoB = 9662;
constexpr int kSecaoC = 9663;
constexpr int kSecaoD = 9664;

// Answers the next password re-check (a window other than `exceto`) with the password (OK), or
// cancels it (an empty one).
inline void ResponderSenha(const QString& senha, QWidget* exceto = nullptr)
{
    whenModal(
        [senha](QWidget* w) {
            auto* d = qobject_cast<TFConfSenhaDlg*>(w);
            if (!d) {
                ADD_FAILURE() << "no password re-check";
                return;
            }
            d->edtSenha->setText(senha);
            d->setModalResult(senha.isEmpty() ? mrCancel : mrOk);
            kyforms::Processar();
            closeIfOpen(*d);
        },
        exceto);
}

// The user logged in and the network, with the data module on the test server.
class TarifasTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite() { hash = GerarHashSenha(kSenha); }
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override
    {
        kyforms::DmDeTeste();
        GetSession().SetAsString(QStringLiteral("Usuario_Id"), QString::number(kUsuario));
        GetSession().SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ZZTARIFA"));
        KyTestDb::instance().reset();
        KyTestDb::instance().exec({
            QStringLiteral("INSERT INTO Pais (Id, Nome, Sigla) VALUES (9661, 'ZZ PAIS DAS TARIFAS', 'ZK')"),
            QStringLiteral("INSERT INTO Regiao (Id, Nome) VALUES (9661, 'ZZ REGIAO DAS TARIFAS')"),
            QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (9661, 9661, 9661)"),
            QStringLiteral("INSERT INTO UF (Id, Sigla, Nome, Pais_Id, PaisRegiao_Id) VALUES"
                           " (9661, 'ZK', 'ZZ ESTADO DAS TARIFAS', 9661, 9661)"),
            QStringLiteral("INSERT INTO Localidade (Id, Nome, UF_Id) VALUES (9661, 'ZZ CIDADE DAS TARIFAS', 9661)"),
            QStringLiteral("INSERT INTO Seccionamento (Id, Codigo, Nome, Localidade_Id, eRodoviaria) VALUES"
                           " (9661, '9661', 'ZZ ORIGEM', 9661, 1), (9662, '9662', 'ZZ DESTINO', 9661, 1),"
                           " (9663, '9663', 'ZZ MEIO', 9661, 1), (9664, '9664', 'ZZ FIM', 9661, 1)"),
            QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, eEmpresa) VALUES"
                           " (9661, 'Jurídica', 'ZZ VIACAO DAS TARIFAS LTDA', 'ZZ TARIFAS', 1)"),
            QStringLiteral("INSERT INTO PessoaEmpresa (Id, Pessoa_Id, Codigo) VALUES (9661, 9661, '09661')"),
            QStringLiteral("INSERT INTO Linha (Id, Codigo, Pessoa_Id, SeccionamentoOrigem_Id, SeccionamentoDestino_Id)"
                           " VALUES (9661, '09661', 9661, 9661, 9662), (9662, '09662', 9661, 9662, 9663)"),
            QStringLiteral("INSERT INTO Usuarios (IdUser, Nome, Login, Tipo, SenhaHash) VALUES (9670, 'ZZ Tarifas',"
                           " 'ZZTARIFA', 'U', '")
                + hash + QStringLiteral("')"),
        });
        controle.TableUsers = QStringLiteral("Usuarios");
        controle.Connection = &kyforms::DmDeTeste().Connection;
        controle.CurrentUser =
            TUserDef{kUsuario, 0, QStringLiteral("ZZ Tarifas"), QStringLiteral("ZZTARIFA"), QString(), false};
        SetUserControl(&controle);
    }

    void TearDown() override
    {
        kyforms::LiberarForms();
        SetUserControl(nullptr);
    }

    static inline QString hash;
    TKyUserControl controle;
};

} // namespace tarifasApoio
