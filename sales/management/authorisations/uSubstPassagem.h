#pragma once

// The records of ticket substitutions: which sold ticket was replaced by which new one, at which
// agency and of which kind. Saving one marks the substitute substituted, with its history text and
// the requisitioned tickets' link; re-pointing or deleting one gives the former substitute its
// normal situation back, all in the record's own transaction.

#include "SubstituicaoPassagem.h"
#include "uBaseAssDB.h"

#include <optional>

class TFSubstPassagem : public TFBaseAssDB {
    Q_OBJECT
public:
    explicit TFSubstPassagem(QWidget* AOwner = nullptr);

    void Preparar() override;

    void dsMestreBeforeEdit();
    void dsMestreBeforePost();
    void dsMestreAfterUpdate(TUpdateKind Kind);
    void navMestreLocalizarClick();
    void edtAgencia_CodigoButtonClick();
    void edtEmpresa_CodigoButtonClick() { BuscarEmpresa("Empresa"); }
    void edtEmpSub_CodigoButtonClick() { BuscarEmpresa("EmpSub"); }

    // The record's tickets in its stored form.
    TBilheteSubstituicao Substituida() const;
    TBilheteSubstituicao Substituta() const;

protected:
    void FormCreate() override;

private:
    void BuscarEmpresa(const char* Prefixo);
    void EmpresaSetText(const char* Prefixo, const QString& Text);

    // The substitute the record held when its edit began.
    std::optional<TBilheteSubstituicao> FAnterior;
};

TFSubstPassagem* ExibirSubstPassagem();
