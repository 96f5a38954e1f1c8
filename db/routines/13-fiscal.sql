-- The BP-e issuer of a company's sales (the company by its code) at a section (by its code): the
-- issuer of that code that an agency rule names for the section, else the one a state rule names
-- for the section's state; an issuer the section is an exception of is never taken, nor an
-- inactive one. 0 when there is none.
CREATE OR REPLACE FUNCTION qbx.Func_EmpresaBpe(pEmpresa_Codigo VARCHAR(10), pSeccionamento_Codigo VARCHAR(10)) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN COALESCE(
        (SELECT Regra.BPeEmpresa_Id
           FROM qbx.Seccionamento
           JOIN qbx.SeccionamentoBPeEmpresa Regra ON Regra.Seccionamento_Id = Seccionamento.Id
           JOIN qbx.BPeEmpresa ON BPeEmpresa.Id = Regra.BPeEmpresa_Id
          WHERE Seccionamento.Codigo = pSeccionamento_Codigo
            AND BPeEmpresa.Codigo = pEmpresa_Codigo
            AND BPeEmpresa.Ativo = 1
            AND NOT EXISTS (SELECT 1 FROM qbx.BPeEmpresaSeccionamentoExcecao Excecao
                             WHERE Excecao.BPeEmpresa_Id = BPeEmpresa.Id
                               AND Excecao.Seccionamento_Id = Seccionamento.Id)
          ORDER BY Regra.Id
          LIMIT 1),
        (SELECT Regra.BPeEmpresa_Id
           FROM qbx.Seccionamento
           JOIN qbx.Localidade ON Localidade.Id = Seccionamento.Localidade_Id
           JOIN qbx.BPeEmpresaUF Regra ON Regra.UF_Id = Localidade.UF_Id
           JOIN qbx.BPeEmpresa ON BPeEmpresa.Id = Regra.BPeEmpresa_Id
          WHERE Seccionamento.Codigo = pSeccionamento_Codigo
            AND BPeEmpresa.Codigo = pEmpresa_Codigo
            AND BPeEmpresa.Ativo = 1
            AND NOT EXISTS (SELECT 1 FROM qbx.BPeEmpresaSeccionamentoExcecao Excecao
                             WHERE Excecao.BPeEmpresa_Id = BPeEmpresa.Id
                               AND Excecao.Seccionamento_Id = Seccionamento.Id)
          ORDER BY Regra.Id
          LIMIT 1),
        0);

-- The 44-digit access key text of a key row of the BP-e store (NULL for none).
CREATE OR REPLACE FUNCTION BPe.ChaveAcessoMontar(pChaveAcesso_Id INT) RETURNS VARCHAR(44)
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT Chave FROM BPe.ChaveAcesso WHERE Id = pChaveAcesso_Id);

-- The key row of an access key text in an environment ("PRODUCAO"); NULL when none.
CREATE OR REPLACE FUNCTION BPe.ChaveAcessoBuscar(pAmbiente VARCHAR(12), pChave VARCHAR(44)) RETURNS INT
    NOT DETERMINISTIC READS SQL DATA
    RETURN (SELECT MIN(Id) FROM BPe.ChaveAcesso WHERE Chave = pChave AND Ambiente = pAmbiente);
