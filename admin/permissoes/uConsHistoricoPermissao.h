/*
 * Declares the two-page wizard that queries the rights history: the validate and button methods
 * settle the user and profile, BuscarDados turns the parameters into a result during the page
 * change, and the form keeps that result alive for its grid.
 */
#pragma once

// Who granted or revoked which menu item or action for which user or profile, in a period.

#include "uBaseAssMap.h"

#include <memory>

class TKyComboEdit;
class TKyDataSource;
class TKyDateTimePicker;
class TKyDBGrid;
class TKyEdit;
class TKyZReadOnlyQuery;

class TFConsHistoricoPermissao : public TFBaseAssMap {
    Q_OBJECT
public:
    explicit TFConsHistoricoPermissao(QWidget* AOwner = nullptr);
    ~TFConsHistoricoPermissao() override;

    WizardPage* pagHistorico = nullptr;
    TKyDateTimePicker* edtDataInicial = nullptr;
    TKyDateTimePicker* edtDataFinal = nullptr;
    TKyComboEdit* edtUsuario = nullptr;
    TKyEdit* edtUsuarioNome = nullptr;
    TKyComboEdit* edtPerfil = nullptr;
    TKyEdit* edtPerfilNome = nullptr;
    TKyEdit* edtMenuAcao = nullptr;
    TKyDBGrid* grdHistorico = nullptr;
    TKyDataSource* dtsHistorico = nullptr;
    // Null until a search has found rows. The form keeps ownership, and the next successful search
    // destroys the query returned here.
    TKyZReadOnlyQuery* Historico() const { return m_historico.get(); }
    // Set by edtUsuarioValidate, 0 when no user is found; the search uses it only while
    // edtUsuarioNome has text.
    int FUsuario_Id = 0;

    void edtUsuarioValidate();
    void edtPerfilValidate();
    void edtUsuarioButtonClick();
    void edtPerfilButtonClick();
    void BuscarDados();
    void AssistenteActivePageChanging(WizardPage*& ToPage) override;
    // F2 opens the SQL console.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

private:
    // dtsHistorico points at this query without owning it, so it must be redirected before the
    // query is replaced.
    std::unique_ptr<TKyZReadOnlyQuery> m_historico;
};

TFConsHistoricoPermissao* ExibirConsHistoricoPermissao();
