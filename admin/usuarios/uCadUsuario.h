#pragma once

// The user registry: a user is always a person of the person registry; the login, profile (only
// those delegable to the administrator, unless the administrator may give any), home section,
// e-mail, the active and password-expiry switches, and the password an administrator sets, stored
// as its hash with its history row in the user's save.

#include "CadUsuarioRegras.h"
#include "uBaseAssDB.h"

#include <optional>

class TKyDBComboEdit;
class TKyDBCheckBox;
class TKyDBEdit;

class TFCadUsuario : public TFBaseAssDB {
    Q_OBJECT
public:
    explicit TFCadUsuario(QWidget* AOwner = nullptr);

    void Preparar() override;

    TKyZDataSet* dsPessoa = nullptr;
    TKyDataSource* dtsPessoa = nullptr;
    TKywwNavButton* navMestreSenha = nullptr;
    TKywwNavButton* navMestreSenhaTS = nullptr;
    // The screen's own delete, in place of the navigator's.
    TKywwNavButton* navMestreExcluirUsuario = nullptr;
    TKyDBEdit* edtNome = nullptr;
    TKyDBEdit* edtLogin = nullptr;
    TKyDBComboEdit* edtPerfil = nullptr;
    TKyDBComboEdit* edtSeccionamento_Codigo = nullptr;
    TKyDBCheckBox* chkNaoExpirarSenha = nullptr;

    // The profile of the user found, which a save compares with.
    int FPerfilAnterior = 0;
    QString FPerfilAnteriorNome;

    void navMestreLocalizarClick();
    void navMestreSenhaClick();
    void navMestreSenhaTSClick();
    void navMestreExcluirClick();
    void edtPerfilButtonClick();
    void edtSeccionamento_CodigoButtonClick();
    void dtsMestreStateChange() override;

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void verificarSalvar();
    void antesDeGravar(TUpdateKind kind);
    void depoisDeGravar(TUpdateKind kind);
    void reabrirVazio();
    // The password set in this edit, written with the row and its history row.
    std::optional<TSenhaDefinida> m_senha;
};

TFCadUsuario* ExibirCadUsuario();
